/*
 * Tests the text-file helpers on a scratch folder. ReadTextFile turns a file into a string where
 * each line is preceded by a carriage return. WriteTextFile replaces a file with the text plus CR
 * LF, and WriteTextFileOnce writes the exact text only if the file is absent. Reading a missing
 * file gives an empty string, while a folder or a missing folder makes these helpers throw
 * std::system_error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/MyTricks.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

TEST(ReadTextFileTest, EachLineBecomesCarriageReturnAndLine) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  // A final line end adds no empty line, so A\nB and A\r\nB\r\n read alike, while \n alone is one
  // empty line; NUL bytes survive.
  const Case cases[] = {
      {"", ""},
      {"A\r\nB\r\n", "\rA\rB"},
      {"A\nB", "\rA\rB"},
      {"\n", "\r"},
      {"A\n\nB\n", "\rA\r\rB"},
      {"A\rB\r\n", "\rA\rB"},  // a lone CR is no line end and stays
      {"A\r", "\rA\r"},
      {std::string("x\0y\n", 4), std::string("\rx\0y", 4)},
  };
  test::TempFolder temp;
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTextFile(temp.Write("file.txt", c.bytes)), c.text) << c.bytes;
  }
  // A missing file reads as empty text, but a folder throws.
  EXPECT_EQ(ReadTextFile(temp.Path() + "missing.txt"), "");
  EXPECT_THROW(ReadTextFile(temp.Path()), std::system_error);
}

TEST(WriteTextFileTest, ReplacesTheFileWithTheTextAndALineEnd) {
  test::TempFolder temp;
  const std::string file = temp.Write("page.htm", std::string(1000, 'x'));
  WriteTextFile(file, "<html>");
  // The longer old content is cut away.
  EXPECT_EQ(test::TempFolder::Read(file), "<html>\r\n");
  WriteTextFile(temp.Path() + "new.htm", "");
  EXPECT_EQ(test::TempFolder::Read(temp.Path() + "new.htm"), "\r\n");
  EXPECT_THROW(WriteTextFile(temp.Path() + "missing/page.htm", "x"), std::system_error);
}

TEST(WriteTextFileOnceTest, CreatesTheExactTextOnlyWhenMissing) {
  test::TempFolder temp;
  const std::string file = temp.Path() + "Zelko.cho";
  WriteTextFileOnce(file, "3.5");
  EXPECT_EQ(test::TempFolder::Read(file), "3.5");
  // The second call leaves the first text in place and creates no other file.
  WriteTextFileOnce(file, "other");
  EXPECT_EQ(test::TempFolder::Read(file), "3.5");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_THROW(WriteTextFileOnce(temp.Path() + "missing/Zelko.cho", "3.5"), std::system_error);
}

}  // namespace
}  // namespace zelko
