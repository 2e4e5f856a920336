/*
 * Tests the helpers that map a language name to its file code and install a language into the
 * user's data folder: the language file becomes Zelko.def, the help document becomes
 * kHelpFileName, each pics definition is replaced by its variant, and the number is stored in
 * Zelko.ini. Each test puts files into the fixture's data and program folders, and each test that
 * passes the translator calls InitTranslation after placing them. The data folder's copy of a file
 * wins over the program folder's. InstallLanguage removes working copies whose source is missing,
 * while InstallLanguageAtStart keeps them.
 */
#include "localisation/LanguageFiles.h"

#include <gtest/gtest.h>

#include <map>

#include "localisation/LanguageNumber.h"
#include "tests/localisation/LanguageFixture.h"

namespace zelko {
namespace {

using test::LanguageFixture;

// The code is "0" followed by the plain decimal number, not a two-digit field: 10 gives "010",
// which differs from "01" for language 1.
TEST(LanguageCodeTest, IsZeroFollowedByTheNumber) {
  const std::map<int, std::string> cases = {
      {0, "00"}, {1, "01"}, {9, "09"}, {10, "010"}, {100, "0100"}};
  for (const auto& [number, code] : cases) EXPECT_EQ(LanguageCode(number), code) << number;
}

class LanguageCodeOfTest : public LanguageFixture {};

TEST_F(LanguageCodeOfTest, MatchesWithoutCaseAndFallsBackToZero) {
  Put(program, "Zelko.t00", LanguageFile("Deutsch"));
  // Names are compared without case, and this covers the one-byte upper-case and lower-case A
  // umlaut as well.
  Put(program, "Zelko.t01", LanguageFile("\xC4gyptisch"));  // A umlaut
  Put(data, "Zelko.t03", LanguageFile("Dritte"));           // not offered: 2 is missing
  translator.InitTranslation("Zelko");

  // Any name that matches nothing falls back to "00", including the empty name and a name with a
  // trailing space; "Dritte" does too, because the list of languages ends at the first missing
  // number.
  const std::map<std::string, std::string> cases = {
      {"Deutsch", "00"},
      {"DEUTSCH", "00"},
      {"\xE4GYPTISCH", "01"},
      {"\xC4gyptisch", "01"},
      {"Dritte", "00"},
      {"unknown", "00"},
      {"", "00"},  // the empty entry of the missing language 2 matches no file
      {"Deutsch ", "00"}};
  for (const auto& [name, code] : cases) {
    EXPECT_EQ(LanguageCodeOf(platform, translator, name), code) << name;
  }
}

// Names that are equal apart from case resolve to the highest number, and a data-folder file at
// number 2 counts alongside the program folder's files.
TEST_F(LanguageCodeOfTest, HighestNumberWinsAmongEqualNames) {
  Put(program, "Zelko.t00", LanguageFile("English"));
  Put(program, "Zelko.t01", LanguageFile("Deutsch"));
  Put(data, "Zelko.t02", LanguageFile("ENGLISH"));
  Put(program, "Zelko.t03", LanguageFile("Deutsch"));
  translator.InitTranslation("Zelko");
  EXPECT_EQ(LanguageCodeOf(platform, translator, "english"), "02");
  EXPECT_EQ(LanguageCodeOf(platform, translator, "Deutsch"), "03");
}

class InstallCategoryTextsTest : public LanguageFixture {};

// For each data-folder definition, with language "01", the code uses a .t01 variant, taking the
// data folder's before the program folder's; failing that, the data folder's own .t00; failing
// that, the definition stays as it was.
TEST_F(InstallCategoryTextsTest, ReplacesEachDefinitionByItsVariantOrTheDataFoldersGerman) {
  for (const char* base : {"a", "b", "c", "e"}) {
    Put(data, std::string("ZelkoData/pics.") + base + ".def", std::string("[old ") + base + "]x");
  }
  Put(program, "ZelkoData/pics.a.t01", "[A en]x");
  Put(data, "ZelkoData/pics.b.t00", "[B de]x");
  Put(program, "ZelkoData/pics.b.t00", "[B de, program folder]x");
  Put(program, "ZelkoData/pics.c.t00", "[C de, program folder]x");  // no fallback there
  Put(program, "ZelkoData/pics.e.t01", "[E en, program folder]x");
  // Variant names are matched without case, and this data-folder file wins over the program
  // folder's pics.e.t01.
  Put(data, "ZelkoData/PICS.E.T01", "[E en, data folder]x");
  Put(program, "ZelkoData/pics.d.t01", "[D en]x");  // no definition file to replace

  InstallCategoryTexts(platform, "01");

  EXPECT_EQ(Read(data + "ZelkoData/pics.a.def"), "[A en]x");
  EXPECT_EQ(Read(data + "ZelkoData/pics.b.def"), "[B de]x");
  EXPECT_EQ(Read(data + "ZelkoData/pics.c.def"), "[old c]x");
  EXPECT_EQ(Read(data + "ZelkoData/pics.e.def"), "[E en, data folder]x");
  // A variant never creates a definition that did not exist, and nothing is written into the
  // program folder.
  EXPECT_FALSE(Exists(data + "ZelkoData/pics.d.def"));
  EXPECT_FALSE(Exists(program + "ZelkoData/pics.a.def"));
}

class InstallLanguageTest : public LanguageFixture {
 protected:
  // Every test of this fixture starts with a settings file that names language 0 and a German
  // definition for pics.a.
  InstallLanguageTest() {
    Put(data, "Zelko.ini", "[Zelko]\r\nxpos=5\r\nlanguage=0\r\n");
    Put(data, "ZelkoData/pics.a.def", "[Tiere]animals\r\n");
  }
  int StoredNumber() { return ReadLanguageNumber(platform); }
};

// With languages 0 to 10, number 10 must use the code "010" for the language file, the help
// document and the category variant, never the "01" files of language 1 that share the prefix.
TEST_F(InstallLanguageTest, LanguageTenUsesCodeZeroTenEverywhereAndAgainAtTheNextStart) {
  for (int n = 0; n < 10; ++n) {
    Put(program, "Zelko.t0" + std::to_string(n), LanguageFile("L" + std::to_string(n)));
  }
  Put(program, "Zelko.t010", LanguageFile("Zehn", "ten"));
  // Put overwrites, so the loop's file for language 1 becomes "Eins", keeping it apart from
  // language 10's file.
  Put(program, "Zelko.t01", LanguageFile("Eins"));
  Put(program, "Zelko.c010", "<html>help ten</html>");
  Put(program, "Zelko.c01", "<html>help one</html>");
  Put(program, "ZelkoData/pics.a.t010", "[Animals ten]animals\r\n");
  Put(program, "ZelkoData/pics.a.t01", "[Animals one]animals\r\n");
  translator.InitTranslation("Zelko");

  // InstallLanguage returns the installed number, stores it and reloads the translator, as text 1
  // shows.
  EXPECT_EQ(InstallLanguage(platform, translator, "zehn"), 10);
  EXPECT_EQ(Read(data + "Zelko.def"), LanguageFile("Zehn", "ten"));
  EXPECT_EQ(Read(data + kHelpFileName), "<html>help ten</html>");
  EXPECT_EQ(Read(data + "ZelkoData/pics.a.def"), "[Animals ten]animals\r\n");
  EXPECT_EQ(StoredNumber(), 10);
  EXPECT_EQ(translator.GetText(0), "Zehn");
  EXPECT_EQ(translator.GetText(1), "ten");

  // The next start installs the same files again over whatever the working copies hold.
  Put(data, "Zelko.def", LanguageFile("stale"));
  Put(data, kHelpFileName, "stale");
  Put(data, "ZelkoData/pics.a.def", "[stale]animals\r\n");
  // InstallLanguageAtStart takes no name: it reads the stored 10 and rewrites all three working
  // copies.
  InstallLanguageAtStart(platform);
  EXPECT_EQ(Read(data + "Zelko.def"), LanguageFile("Zehn", "ten"));
  EXPECT_EQ(Read(data + kHelpFileName), "<html>help ten</html>");
  EXPECT_EQ(Read(data + "ZelkoData/pics.a.def"), "[Animals ten]animals\r\n");
}

TEST_F(InstallLanguageTest, UnknownNameInstallsLanguageZeroAndHelpFallsBackToIt) {
  Put(program, "Zelko.t00", LanguageFile("Deutsch", "de"));
  Put(program, "Zelko.t01", LanguageFile("English", "en"));
  Put(program, "Zelko.c00", "<html>Hilfe</html>");
  Put(program, "ZelkoData/pics.a.t00", "[Tiere]animals\r\n");
  Put(data, "Zelko.def", LanguageFile("English", "en"));
  Put(data, "ZelkoData/pics.a.def", "[Animals]animals\r\n");
  Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=1\r\n");
  translator.InitTranslation("Zelko");

  // An unknown name installs language 0, overwriting the English working copies and the stored 1.
  EXPECT_EQ(InstallLanguage(platform, translator, "Klingonisch"), 0);
  EXPECT_EQ(Read(data + "Zelko.def"), LanguageFile("Deutsch", "de"));
  EXPECT_EQ(Read(data + kHelpFileName), "<html>Hilfe</html>");
  EXPECT_EQ(Read(data + "ZelkoData/pics.a.def"), "[Tiere]animals\r\n");
  EXPECT_EQ(StoredNumber(), 0);
  EXPECT_EQ(translator.GetText(1), "de");

  // English has no help of its own: language 0's help is installed.
  EXPECT_EQ(InstallLanguage(platform, translator, "English"), 1);
  EXPECT_EQ(Read(data + kHelpFileName), "<html>Hilfe</html>");
  EXPECT_EQ(translator.GetText(1), "en");
}

TEST_F(InstallLanguageTest, TheDataFoldersLanguageAndHelpFilesWinOverTheProgramFolders) {
  Put(program, "Zelko.t00", LanguageFile("Deutsch"));
  Put(program, "Zelko.t01", LanguageFile("English", "program folder"));
  Put(data, "Zelko.t01", LanguageFile("English", "data folder"));
  Put(program, "Zelko.c01", "program folder help");
  Put(data, "Zelko.c01", "data folder help");
  translator.InitTranslation("Zelko");

  EXPECT_EQ(InstallLanguage(platform, translator, "English"), 1);
  EXPECT_EQ(translator.GetText(1), "data folder");
  EXPECT_EQ(Read(data + kHelpFileName), "data folder help");
}

TEST_F(InstallLanguageTest, MissingFilesRemoveTheOldWorkingCopies) {
  // Only language 1 exists: an unknown name means language 0, which has neither a language
  // file nor a help document, so nothing of the old language stays in force.
  Put(program, "Zelko.t01", LanguageFile("English", "en"));
  Put(data, "Zelko.def", LanguageFile("English", "en"));
  Put(data, kHelpFileName, "old help");
  translator.InitTranslation("Zelko");

  // Language 0 has no files anywhere, so Zelko.def and the help document are removed and the
  // reloaded table has no text 1.
  EXPECT_EQ(InstallLanguage(platform, translator, "none"), 0);
  EXPECT_FALSE(Exists(data + "Zelko.def"));
  EXPECT_FALSE(Exists(data + kHelpFileName));
  EXPECT_EQ(translator.GetText(1), "");

  // The program folder's active file is the table's fallback.
  Put(program, "Zelko.def", LanguageFile("Fallback", "fb"));
  // With Zelko.def gone from the data folder, the table loads the program folder's Zelko.def
  // instead.
  InstallLanguage(platform, translator, "none");
  EXPECT_EQ(translator.GetText(1), "fb");
}

TEST_F(InstallLanguageTest, WithoutSettingsFileTheLanguageIsInForceButNotStored) {
  std::filesystem::remove(data + "Zelko.ini");
  Put(program, "Zelko.ini", "[Zelko]\r\nlanguage=0\r\n");
  Put(program, "Zelko.t00", LanguageFile("Deutsch"));
  Put(program, "Zelko.t01", LanguageFile("English", "en"));
  translator.InitTranslation("Zelko");

  // Without a data-folder settings file the language is loaded, but the number is written neither
  // to a new data-folder file nor to the program folder's file.
  EXPECT_EQ(InstallLanguage(platform, translator, "English"), 1);
  EXPECT_EQ(translator.GetText(1), "en");
  EXPECT_FALSE(Exists(data + "Zelko.ini"));
  EXPECT_EQ(Read(program + "Zelko.ini"), "[Zelko]\r\nlanguage=0\r\n");
}

TEST_F(InstallLanguageTest, AtStartAMissingFileKeepsTheWorkingCopyOfTheLastRun) {
  Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=1\r\n");
  Put(program, "Zelko.t01", LanguageFile("English"));
  Put(program, "Zelko.c00", "german help");
  Put(data, kHelpFileName, "help of the last run");
  Put(program, "ZelkoData/pics.a.t00", "[Tiere, program folder]animals\r\n");  // no fallback

  // At start the stored language 1 is installed from its file; its missing help leaves the last
  // run's help in place, and pics.a has neither a .t01 variant nor a data-folder .t00, so its
  // definition stays.
  InstallLanguageAtStart(platform);
  EXPECT_EQ(Read(data + "Zelko.def"), LanguageFile("English"));
  EXPECT_EQ(Read(data + kHelpFileName), "help of the last run");
  EXPECT_EQ(Read(data + "ZelkoData/pics.a.def"), "[Tiere]animals\r\n");

  // A stored number without any file installs nothing and removes nothing.
  Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=7\r\n");
  // Language 7 has no file at all, so the Zelko.def installed above stays.
  InstallLanguageAtStart(platform);
  EXPECT_EQ(Read(data + "Zelko.def"), LanguageFile("English"));
}

}  // namespace
}  // namespace zelko
