/*
 * Tests reading and writing the stored language number in Zelko.ini. The data folder's file is
 * read in preference to the program folder's, the file name, section and key match without case,
 * and any value that is not a whole number in range reads as 0. Writing touches only the data
 * folder's file, rewriting or appending just the key's line and leaving every other line as it
 * was.
 */
#include "localisation/LanguageNumber.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/localisation/LanguageFixture.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using test::LanguageFixture;

class LanguageNumberTest : public LanguageFixture {};

TEST_F(LanguageNumberTest, ReadsTheDataFoldersFileElseTheProgramFolders) {
  EXPECT_EQ(ReadLanguageNumber(platform), 0);
  Put(program, "Zelko.ini", "[Zelko]\r\nlanguage=3\r\n");
  EXPECT_EQ(ReadLanguageNumber(platform), 3);
  // A lower-case file name and section, an upper-case key and spaces around = all still count, and
  // the data folder's file now wins over the program folder's 3.
  Put(data, "zelko.ini", "[zelko]\r\nLANGUAGE = 10\r\n");
  EXPECT_EQ(ReadLanguageNumber(platform), 10);
}

TEST_F(LanguageNumberTest, ValuesThatAreNoWholeNumberReadAsZero) {
  // The over-large value reads as 0, while a leading zero is allowed, so "01" gives 1.
  const std::map<std::string, int> cases = {
      {"[Zelko]\r\nlanguage=abc\r\n", 0}, {"[Zelko]\r\nlanguage=\r\n", 0},
      {"[Zelko]\r\nlanguage=1x\r\n", 0},  {"[Zelko]\r\nxpos=4\r\n", 0},
      {"[Other]\r\nlanguage=2\r\n", 0},   {"[Zelko]\r\nlanguage=99999999999\r\n", 0},
      {"[Zelko]\r\nlanguage=01\r\n", 1}};
  for (const auto& [bytes, number] : cases) {
    Put(data, "Zelko.ini", bytes);
    EXPECT_EQ(ReadLanguageNumber(platform), number) << bytes;
  }
}

TEST_F(LanguageNumberTest, WritesOnlyTheDataFoldersFileAndKeepsEveryOtherLine) {
  Put(program, "Zelko.ini", "[Zelko]\r\nlanguage=3\r\n");
  // Without a data-folder file the write fails and creates nothing.
  EXPECT_FALSE(WriteLanguageNumber(platform, 1));
  EXPECT_FALSE(Exists(data + "Zelko.ini"));
  EXPECT_EQ(Read(program + "Zelko.ini"), "[Zelko]\r\nlanguage=3\r\n");

  Put(data, "zelko.ini",
      "; settings\r\n[Zelko]\r\nxpos=10\r\nLanguage = 0\r\nwidth=750\r\n[Other]\r\nlanguage=5\r\n");
  // The line keeps its key's spelling but loses the spaces, and the other section's key is left
  // untouched.
  EXPECT_TRUE(WriteLanguageNumber(platform, 10));
  EXPECT_EQ(
      Read(data + "zelko.ini"),
      "; settings\r\n[Zelko]\r\nxpos=10\r\nLanguage=10\r\nwidth=750\r\n[Other]\r\nlanguage=5\r\n");

  Put(data, "zelko.ini", "[Zelko]\r\nxpos=10\r\n");
  // A missing key is appended at the end of the Zelko section, which here is the end of the file.
  EXPECT_TRUE(WriteLanguageNumber(platform, 1));
  EXPECT_EQ(Read(data + "zelko.ini"), "[Zelko]\r\nxpos=10\r\nlanguage=1\r\n");
  EXPECT_EQ(ReadLanguageNumber(platform), 1);
}

TEST_F(LanguageNumberTest, FileThatCannotBeReadIsNeverOverwritten) {
  // Reading fails, so writing would replace content never seen.
  fs::create_symlink("/proc/self/mem", data + "Zelko.ini");
  EXPECT_EQ(ReadLanguageNumber(platform), 0);
  EXPECT_FALSE(WriteLanguageNumber(platform, 1));
  EXPECT_TRUE(fs::is_symlink(data + "Zelko.ini"));
}

}  // namespace
}  // namespace zelko
