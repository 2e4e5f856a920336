/*
 * Tests the first-start language choice. The marker Zelko.cho in the data folder, found in any
 * spelling of its name, records that a language was chosen. Confirming a choice writes that marker
 * only when none exists and installs the language through the translator. The list and index
 * helpers map the translator's language files to names, and SwitchLanguage installs files only
 * when a language other than the one in force is picked.
 */
#include "localisation/LanguageChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNumber.h"
#include "tests/localisation/LanguageFixture.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using test::LanguageFixture;

class LanguageMarkerTest : public LanguageFixture {};

// Both spellings of the marker are written, so each file whose name matches in any case must be
// deleted before IsLanguageChosen turns false.
TEST_F(LanguageMarkerTest, FirstStartInAnyCaseRemovesTheMarker) {
  for (const char* argument : {"/firststart", "/FIRSTSTART", "/FirstStart"}) {
    Put(data, "Zelko.cho", "3.5");
    Put(data, "ZELKO.CHO", "3.5");
    ASSERT_TRUE(IsLanguageChosen(platform));
    ForgetLanguageChoiceOnFirstStart(platform, argument);
    EXPECT_FALSE(IsLanguageChosen(platform)) << argument;
  }
}

// Only /firststart itself, in any case, counts; a missing slash, extra characters or other
// switches leave the marker.
TEST_F(LanguageMarkerTest, OtherArgumentsKeepTheMarker) {
  Put(data, "zelko.cho", "");
  for (const char* argument : {"", "/minime", "firststart", "/firststart2", "/deleteitall"}) {
    ForgetLanguageChoiceOnFirstStart(platform, argument);
    EXPECT_TRUE(IsLanguageChosen(platform)) << argument;
  }
  // Only the data folder's marker counts; the program folder's is a default file to copy.
  fs::remove(data + "zelko.cho");
  Put(program, "Zelko.cho", "3.5");
  EXPECT_FALSE(IsLanguageChosen(platform));
}

// Confirming returns the chosen index, writes "3.5" as the marker, and installs the language, so
// GetText and the stored number follow it.
TEST_F(LanguageMarkerTest, ConfirmWritesTheMarkerOnceAndInstallsTheLanguage) {
  Put(program, "Zelko.t00", LanguageFile("Deutsch", "de"));
  Put(program, "Zelko.t01", LanguageFile("English", "en"));
  Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=0\r\n");
  translator.InitTranslation("Zelko");

  EXPECT_EQ(ConfirmLanguageChoice(platform, translator, "English"), 1);
  EXPECT_EQ(Read(data + "Zelko.cho"), "3.5");
  EXPECT_EQ(translator.GetText(1), "en");
  EXPECT_EQ(ReadLanguageNumber(platform), 1);

  // With a marker present, confirming still switches the language but leaves the marker's bytes
  // alone.
  Put(data, "Zelko.cho", "kept");
  EXPECT_EQ(ConfirmLanguageChoice(platform, translator, "Deutsch"), 0);
  EXPECT_EQ(Read(data + "Zelko.cho"), "kept");
  EXPECT_EQ(translator.GetText(1), "de");

  // A marker spelt otherwise is the marker: no second one is written beside it.
  fs::remove(data + "Zelko.cho");
  Put(data, "ZELKO.CHO", "kept");
  ConfirmLanguageChoice(platform, translator, "English");
  EXPECT_FALSE(Exists(data + "Zelko.cho"));
  EXPECT_EQ(Read(data + "ZELKO.CHO"), "kept");
}

// A marker that cannot be written does not stop the call: the index is still returned, and GetText
// answers from Zelko.def in the program folder since the data folder is gone.
TEST_F(LanguageMarkerTest, AMarkerThatCannotBeWrittenDoesNotStopTheInstallation) {
  Put(program, "Zelko.t00", LanguageFile("Deutsch", "de"));
  Put(program, "Zelko.t01", LanguageFile("English", "en"));
  Put(program, "Zelko.def", LanguageFile("English", "program folder"));
  translator.InitTranslation("Zelko");
  fs::remove_all(data);  // nothing can be written there

  EXPECT_EQ(ConfirmLanguageChoice(platform, translator, "English"), 1);
  EXPECT_FALSE(IsLanguageChosen(platform));
  EXPECT_EQ(translator.GetText(1), "program folder");
}

class LanguageListTest : public LanguageFixture {};

// t00 and t01 give their names from either folder; with t02 missing the third entry is empty, and
// Dritte from t03 is not listed.
TEST_F(LanguageListTest, ZeroOneAndThreePresentGiveThreeEntries) {
  Put(program, "Zelko.t00", LanguageFile("Deutsch"));
  Put(data, "Zelko.t01", LanguageFile("English"));
  Put(program, "Zelko.t03", LanguageFile("Dritte"));
  translator.InitTranslation("Zelko");
  EXPECT_EQ(LanguageNames(translator), (std::vector<std::string>{"Deutsch", "English", ""}));
}

// Names match without case, the last match wins (3 for english, not 1), no match gives 0, and an
// empty list gives -1.
TEST(LanguageInForceIndexTest, LastEqualNameElseFirst) {
  const std::vector<std::string> names = {"Deutsch", "English", "", "ENGLISH", "\xC4gyptisch"};
  const std::map<std::string, int> cases = {
      {"english", 3}, {"Deutsch", 0}, {"\xE4GYPTISCH", 4}, {"none", 0}, {"", 2}};
  for (const auto& [current, index] : cases) {
    EXPECT_EQ(LanguageInForceIndex(names, current), index) << current;
  }
  EXPECT_EQ(LanguageInForceIndex({}, "English"), -1);
}

class SwitchLanguageTest : public LanguageFixture {
 protected:
  // The program folder holds two languages, a help file and per-language category files; the data
  // folder holds working copies and language 0 in Zelko.ini.
  SwitchLanguageTest() {
    Put(program, "Zelko.t00", LanguageFile("Deutsch", "de"));
    Put(program, "Zelko.t01", LanguageFile("English", "en"));
    Put(program, "Zelko.c00", "Hilfe");
    Put(program, "ZelkoData/pics.a.t00", "[Tiere]animals\r\n");
    Put(program, "ZelkoData/pics.a.t01", "[Animals]animals\r\n");
    // Working copies that differ from the language's files, so a reinstall would show.
    Put(data, "Zelko.def", LanguageFile("Deutsch", "working copy"));
    Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=0\r\n");
    Put(data, "ZelkoData/pics.a.def", "[Tiere, working copy]animals\r\n");
    translator.InitTranslation("Zelko");
  }

  // Maps each path below the data folder to its bytes, or "<folder>", so the whole folder can be
  // compared before and after.
  std::map<std::string, std::string> DataFolderContent() const {
    std::map<std::string, std::string> content;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
      content[entry.path().string()] = entry.is_regular_file() ? Read(entry.path()) : "<folder>";
    }
    return content;
  }
};

// The name in force, in any case, returns false and leaves the files and the loaded working copy
// untouched.
TEST_F(SwitchLanguageTest, PickingTheLanguageInForceChangesNothingOnDisk) {
  const auto before = DataFolderContent();
  for (const char* name : {"Deutsch", "DEUTSCH", "deutsch"}) {
    EXPECT_FALSE(SwitchLanguage(platform, translator, name)) << name;
  }
  EXPECT_EQ(DataFolderContent(), before);
  EXPECT_EQ(translator.GetText(1), "working copy");
}

// Switching copies the language's category file over the working copy, writes Zelko.c00's content
// as kHelpFileName, and stores number 1.
TEST_F(SwitchLanguageTest, PickingAnotherLanguageInstallsIt) {
  EXPECT_TRUE(SwitchLanguage(platform, translator, "English"));
  EXPECT_EQ(translator.GetText(1), "en");
  EXPECT_EQ(Read(data + "ZelkoData/pics.a.def"), "[Animals]animals\r\n");
  EXPECT_EQ(Read(data + kHelpFileName), "Hilfe");
  EXPECT_EQ(ReadLanguageNumber(platform), 1);
}

}  // namespace
}  // namespace zelko
