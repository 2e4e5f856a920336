#include "library/TextCompare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelko {
namespace {

TEST(TextCompareTest, SortsWithoutCaseAndDeterministically) {
  std::vector<std::string> names = {"pics.fullenhanced.def", "b.GIF", "B.gif", "\xC4pfel",
                                    "pics.full.def",         "a.png", "C.jpg", "\xE4rger",
                                    "pics.1share.def"};
  SortNoCase(names);
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "B.gif", "b.GIF", "C.jpg", "pics.1share.def",
                                             "pics.full.def", "pics.fullenhanced.def", "\xC4pfel",
                                             "\xE4rger"}));
}

TEST(TextCompareTest, WindowsLettersFoldToLowerCase) {
  // Upper and lower case of a letter compare equal before the tie-break, so the next byte
  // decides: "\xC4z" (A umlaut, z) sorts after "\xE4a".
  EXPECT_TRUE(
      LessNoCase("\xE4"
                 "a",
                 "\xC4z"));
  EXPECT_TRUE(
      LessNoCase("\x8A"
                 "a",
                 "\x9Az"));  // S caron
  EXPECT_TRUE(
      LessNoCase("\x9F"
                 "a",
                 "\xFFz"));  // Y diaeresis
  EXPECT_TRUE(LessNoCase("\xD7z",
                         "\xF7"
                         "a"));  // multiplication and division sign differ
  EXPECT_FALSE(LessNoCase("a", "a"));
}

TEST(TextCompareTest, SortingAgreesWithTheComparison) {
  // Every byte value in first, last and middle places, with prefixes of each other, so that
  // folding, the byte tie-break and the length all come into play.
  std::vector<std::string> names;
  for (int byte = 1; byte < 256; byte += 3) {
    const char c = static_cast<char>(byte);
    names.push_back(std::string(1, c));
    names.push_back(std::string(1, c) + "a");
    names.push_back("A" + std::string(1, c));
    names.push_back("a" + std::string(1, c) + "\xC4");
  }
  SortNoCase(names);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), LessNoCase));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace zelko
