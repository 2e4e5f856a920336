#include "localisation/TQuTrans2.h"

#include <gtest/gtest.h>

#include <map>
#include <system_error>

#include "app/MyTricks.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

using test::TempFolder;

TEST(SectionNumberTest, HeadersAndTextLines) {
  const std::map<std::string, int> cases = {
      {"[0]", 0},    {"[END]", 10000}, {"[10000]", 10000},   {"[007]", 7}, {"[20000]", 20000},
      {"[end]", -1}, {"[abc]", -1},    {"[-1]", -1},         {"[-0]", -1}, {"[+4]", -1},
      {"[ 5]", -1},  {"[5 ]", -1},     {"[0x1]", -1},        {"[]", -1},   {"[12", -1},
      {" [3]", -1},  {"3]", -1},       {"[99999999999]", -1}};
  for (const auto& [line, number] : cases) EXPECT_EQ(SectionNumber(line), number) << line;
}

struct FormatCase {
  const char* what;
  std::string bytes;
  std::map<int, std::string> texts;  // every other number must be empty
  std::string language_name;
};

class LanguageFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(LanguageFormatTest, StoresExactlyTheSectionsOfTheFile) {
  const FormatCase& c = GetParam();
  TempFolder temp;
  QuTrans2 table;
  table.Texts[42] = "left over";
  LoadLanguageFile(table, temp.Write("lang.def", c.bytes));

  ASSERT_EQ(table.Texts.size(), 10001u);
  for (int n = 0; n <= 10000; ++n) {
    const auto expected = c.texts.find(n);
    EXPECT_EQ(table.Texts[n], expected == c.texts.end() ? "" : expected->second)
        << c.what << ", text " << n;
  }
  EXPECT_EQ(table.LanguageName, c.language_name) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFormatTest,
    testing::Values(
        FormatCase{"plain file",
                   "[0]\r\nEnglish\r\n[1]\r\nline a\r\nline b\r\n[END]\r\n",
                   {{0, "English"}, {1, "line a\rline b"}},
                   "English"},
        FormatCase{"no final header drops the last section",
                   "[0]\r\nEnglish\r\n[1]\r\nline a\r\nline b\r\n",
                   {{0, "English"}},
                   "English"},
        FormatCase{"empty lines at both ends of a section",
                   "[2]\r\n\r\nx\r\n\r\n[END]\r\n",
                   {{2, "\rx\r"}},
                   "\rx\r"},
        FormatCase{"later section wins",
                   "[5]\r\nfirst\r\n[5]\r\nsecond\r\n[END]\r\n",
                   {{5, "second"}},
                   "first"},
        FormatCase{"later empty section wins", "[5]\r\nfirst\r\n[5]\r\n[END]\r\n", {}, "first"},
        FormatCase{"text before the first header is text 0",
                   "intro\r\n[1]\r\none\r\n[END]\r\n",
                   {{0, "intro"}, {1, "one"}},
                   "intro"},
        FormatCase{"a later [0] replaces the text before the first header",
                   "intro\r\n[0]\r\nname\r\n[END]\r\n",
                   {{0, "name"}},
                   "intro"},
        FormatCase{"bracketed lines that are no headers",
                   "[0]\r\n[abc]\r\n[-1]\r\n[]\r\n[12\r\n [3]\r\n[end]\r\n[END]\r\n",
                   {{0, "[abc]\r[-1]\r[]\r[12\r [3]\r[end]"}},
                   "[abc]\r[-1]\r[]\r[12\r [3]\r[end]"},
        FormatCase{"text after [END] needs another header",
                   "[0]\r\nA\r\n[END]\r\nlate\r\n[1]\r\nx\r\n",
                   {{0, "A"}, {10000, "late"}},
                   "A"},
        FormatCase{"text after the last [END] is dropped",
                   "[0]\r\nA\r\n[END]\r\nlate\r\n",
                   {{0, "A"}},
                   "A"},
        FormatCase{
            "[10000] is [END]", "[10000]\r\nx\r\n[END]\r\ny\r\n[2]\r\n", {{10000, "y"}}, "x"},
        FormatCase{"lone CR ends a line, lone LF stays",
                   "[0]\rname\nsecond\r[END]\r",
                   {{0, "name\nsecond"}},
                   "name\nsecond"},
        FormatCase{"LF-only file is one text line", "[0]\nEnglish\n[1]\nx\n[END]\n", {}, ""},
        FormatCase{"byte 26 ends the file",
                   "[0]\r\nA\r\n[END]\x1a\r\n[1]\r\nB\r\n[2]\r\n",
                   {{0, "A"}},
                   "A"},
        FormatCase{"section above the table is skipped, the load goes on",
                   "[0]\r\nA\r\n[20000]\r\nlost\r\n[3]\r\nC\r\n[END]\r\n",
                   {{0, "A"}, {3, "C"}},
                   "A"},
        FormatCase{"skipped section gives no language name",
                   "[20000]\r\nlost\r\n[1]\r\nname\r\n[END]\r\n",
                   {{1, "name"}},
                   "name"},
        FormatCase{"language name is the first non-empty text",
                   "[0]\r\n[1]\r\nn1\r\n[END]\r\n",
                   {{1, "n1"}},
                   "n1"},
        FormatCase{"leading zeros", "[007]\r\nseven\r\n[END]\r\n", {{7, "seven"}}, "seven"},
        FormatCase{"empty file", "", {}, ""}));

TEST(LoadLanguageFileTest, MissingFileGivesAnEmptyTable) {
  TempFolder temp;
  QuTrans2 table;
  table.Texts[1] = "old";
  table.LanguageName = "old";
  LoadLanguageFile(table, temp.Path() + "missing.def");
  EXPECT_EQ(table.Texts.size(), 10001u);
  EXPECT_EQ(table.Texts[1], "");
  EXPECT_EQ(table.LanguageName, "");
}

TEST(LoadLanguageFileTest, UnreadableFileThrows) {
  TempFolder temp;
  QuTrans2 table;
  EXPECT_THROW(LoadLanguageFile(table, temp.Path()), std::system_error);  // a folder
  EXPECT_EQ(table.Texts.size(), 10001u);
}

TEST(LoadLanguageFileTest, ReadsAFullFileOfTenThousandTexts) {
  TempFolder temp;
  std::string bytes = "[0]\r\nBig\r\n";
  for (int n = 1; n < 10000; ++n) {
    bytes += "[" + std::to_string(n) + "]\r\ntext " + std::to_string(n) + "\r\nmore\r\n";
  }
  bytes += "[END]\r\n";
  QuTrans2 table;
  LoadLanguageFile(table, temp.Write("big.def", bytes));
  EXPECT_EQ(table.Texts[0], "Big");
  EXPECT_EQ(table.Texts[1], "text 1\rmore");
  EXPECT_EQ(table.Texts[9999], "text 9999\rmore");
  EXPECT_EQ(table.Texts[10000], "");
}

class TranslatorTest : public testing::Test {
 protected:
  TranslatorTest() {
    platform.local_app_data = temp.Path() + "appdata/";
    platform.program_file = temp.Path() + "program/Zelko";
  }
  // Puts a file into the data folder (data = true) or the program folder.
  void Put(bool data, const std::string& name, const std::string& bytes) {
    const std::string folder = data ? GetDataFolder(platform, "Zelko") : ProgramFolder(platform);
    temp.Write(folder.substr(temp.Path().size()) + name, bytes);
  }

  TempFolder temp;
  FakePlatform platform;
  Translator translator{platform};
};

TEST_F(TranslatorTest, EmptyBeforeInitialisationAndOutsideTheTable) {
  EXPECT_EQ(translator.GetText(0), "");
  EXPECT_EQ(translator.CurrentLanguageName(), "");
  Put(true, "Zelko.def", "[0]\r\nEnglish\r\n[10000]\r\nlast\r\n[END]\r\n");
  translator.InitTranslation("Zelko");
  EXPECT_EQ(translator.GetText(10000), "last");
  EXPECT_EQ(translator.GetText(10001), "");
  EXPECT_EQ(translator.GetText(-1), "");
}

TEST_F(TranslatorTest, DataFolderCopyWinsAndANewInitForgetsTheOldTable) {
  Put(false, "Zelko.def", "[0]\r\nProgram\r\n[1]\r\nfrom program\r\n[END]\r\n");
  translator.InitTranslation("Zelko");
  EXPECT_EQ(translator.CurrentLanguageName(), "Program");
  EXPECT_EQ(translator.GetText(1), "from program");

  Put(true, "Zelko.def", "[0]\r\nData\r\n[END]\r\n");
  translator.InitTranslation("Zelko");
  EXPECT_EQ(translator.TranslationAppName(), "Zelko");
  EXPECT_EQ(translator.CurrentLanguageName(), "Data");
  EXPECT_EQ(translator.GetText(1), "");
}

TEST_F(TranslatorTest, MissingActiveFileGivesEmptyTexts) {
  translator.InitTranslation("Zelko");
  EXPECT_EQ(translator.GetText(0), "");
  EXPECT_EQ(translator.CurrentLanguageName(), "");
}

TEST_F(TranslatorTest, UnreadableActiveFileThrowsWithTheNewTableInPlace) {
  Put(true, "Zelko.def", "[0]\r\nOld\r\n[END]\r\n");
  translator.InitTranslation("Zelko");
  std::filesystem::remove(GetDataFolder(platform, "Zelko") + "Zelko.def");
  std::filesystem::create_directories(GetDataFolder(platform, "Zelko") + "Zelko.def");
  EXPECT_THROW(translator.InitTranslation("Zelko"), std::system_error);
  EXPECT_EQ(translator.GetText(0), "");
  EXPECT_EQ(translator.CurrentLanguageName(), "");
}

TEST_F(TranslatorTest, CountsLanguageFilesAndReadsTheirNames) {
  Put(true, "Zelko.t00", "[0]\r\nDeutsch\r\n[1]\r\nx\r\n[END]\r\n");
  Put(false, "Zelko.t01", "[0]\r\nEnglish\r\n[END]\r\n");
  Put(false, "Zelko.t010", "[0]\rTen\r");
  Put(true, "Zelko.t04", "[0]\r\n");
  Put(true, "Zelko.def", "[0]\r\nActive\r\n[END]\r\n");
  // A folder is no language file; a file that fails to read has no name.
  std::filesystem::create_directories(GetDataFolder(platform, "Zelko") + "Zelko.t05");
  std::filesystem::create_symlink("/proc/self/mem", ProgramFolder(platform) + "Zelko.t06");
  translator.InitTranslation("Zelko");

  EXPECT_EQ(translator.CountLanguages(), 5);
  EXPECT_EQ(translator.GetLanguageName(5), "");
  EXPECT_EQ(translator.GetLanguageName(6), "");
  EXPECT_EQ(translator.GetLanguageName(0), "Deutsch");
  EXPECT_EQ(translator.GetLanguageName(1), "English");
  EXPECT_EQ(translator.GetLanguageName(10), "Ten");
  EXPECT_EQ(translator.GetLanguageName(2), "");  // missing
  EXPECT_EQ(translator.GetLanguageName(4), "");  // one line only
  EXPECT_EQ(translator.CurrentLanguageName(), "Active");
}

}  // namespace
}  // namespace zelko
