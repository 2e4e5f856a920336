/*
 * Checks how balloon text is broken into lines. DisplayLines runs over a table of cases with a
 * measure that makes every character 6 pixels wide, so each expected break follows from character
 * counts alone. CharacterCount is checked to count code points rather than bytes. Each LinesCase
 * becomes one test instance named after its name field.
 */
#include "balloon/BalloonLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelko {
namespace {

using ::testing::ElementsAreArray;

// Every character 6 pixels wide.
int FixedWidth(std::string_view utf8) {
  // With a wrap width of 60 a line holds 10 characters. For example, "hello big " is exactly 60
  // wide, so "world" starts the next line. Because it counts characters, a two-byte character is
  // still 6 pixels wide.
  return 6 * CharacterCount(utf8);
}

// One table row. Its name becomes the test's name through the lambda at the end of the
// instantiation, so it may hold only letters, digits and underscores.
struct LinesCase {
  const char* name;
  const char* text;
  // Pixel width handed to DisplayLines. With FixedWidth, width / 6 characters fit, for example 18
  // gives 3.
  int wrap_width;
  std::vector<std::string> lines;
};

class DisplayLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(DisplayLinesTest, GivesTheTextBoxLines) {
  const LinesCase& c = GetParam();
  // ElementsAreArray compares the whole sequence in order, so a missing or extra empty line fails
  // the case.
  EXPECT_THAT(DisplayLines(c.text, c.wrap_width, FixedWidth), ElementsAreArray(c.lines));
}

// For example, at width 18 "ab    cd" keeps all four blanks on the first line even though that
// line measures 36, because blanks hang past the wrap width.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayLinesTest,
    ::testing::Values(
        LinesCase{"EmptyTextHasNoLines", "", 60, {}},
        LinesCase{"OneLine", "Cool :-)", 60, {"Cool :-)"}},
        LinesCase{"LineEndAtTheEndCountsNothing", "Cool :-)\r\n", 60, {"Cool :-)"}},
        LinesCase{"OnlyTheLastEmptyLineIsDropped", "a\n\n", 60, {"a", ""}},
        LinesCase{"ALoneLineEndIsOneEmptyLine", "\n", 60, {""}},
        LinesCase{"EmptyParagraphsInside", "a\n\nb", 60, {"a", "", "b"}},
        LinesCase{"EveryKindOfLineEnd", "a\r\nb\rc\nd\n\re", 60, {"a", "b", "c", "d", "", "e"}},
        LinesCase{"WrapsAfterTheBlanks", "hello big world", 60, {"hello big ", "world"}},
        LinesCase{"ExactFitStaysOnOneLine", "abcdefghij", 60, {"abcdefghij"}},
        LinesCase{"OneMoreCharacterWraps", "abcde fghijk", 60, {"abcde ", "fghijk"}},
        LinesCase{"LongWordIsCut",
                  "abcdefghijklmnopqrstuvwxy",
                  60,
                  {"abcdefghij", "klmnopqrst", "uvwxy"}},
        LinesCase{"LongWordAfterShortOne", "ab abcdefghijkl", 60, {"ab ", "abcdefghij", "kl"}},
        LinesCase{"BlanksHangAtTheLineEnd", "ab    cd", 18, {"ab    ", "cd"}},
        LinesCase{"LeadingBlanksAreKept", "  ab", 60, {"  ab"}},
        LinesCase{"CutsBetweenCharactersNotBytes",
                  "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
                  18,
                  {"\xC3\xA4\xC3\xA4\xC3\xA4", "\xC3\xA4\xC3\xA4"}},
        LinesCase{"WrapsByCharactersNotBytes",
                  "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 \xC3\xA4",
                  30,
                  {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4 ", "\xC3\xA4"}},
        LinesCase{"TooNarrowTakesOneCharacterPerLine", "abc", 0, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A four-byte sequence followed by one ASCII byte counts as 2, not 5.
TEST(CharacterCountTest, CountsCodePoints) {
  EXPECT_EQ(CharacterCount(""), 0);
  EXPECT_EQ(CharacterCount("Cool :-)"), 8);
  EXPECT_EQ(CharacterCount("Gr\xC3\xBC\xC3\x9F"
                           "e"),
            5);
  EXPECT_EQ(CharacterCount("\xF0\x9F\x98\x80!"), 2);
}

}  // namespace
}  // namespace zelko
