#include "mail/HandleTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"

namespace zelko {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Events = std::vector<KeyEventRecord>;

KeyEventRecord Down(std::uint8_t key, std::uint8_t scan) {
  return {key, scan, false};
}
KeyEventRecord Up(std::uint8_t key, std::uint8_t scan) {
  return {key, scan, true};
}
Events Tap(std::uint8_t key, std::uint8_t scan) {
  return {Down(key, scan), Up(key, scan)};
}
Events Shifted(std::uint8_t key, std::uint8_t scan) {
  return {Down(0x10, 42), Down(key, scan), Up(key, scan), Up(0x10, 42)};
}
Events AltGr(std::uint8_t key, std::uint8_t scan) {
  return {Down(0xA5, 0x38), Down(key, scan), Up(key, scan), Up(0xA5, 0x38)};
}
Events Join(std::initializer_list<Events> parts) {
  Events all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Events Typed(FakeLayout layout, std::string_view keys) {
  FakePlatform platform;
  platform.SetLayout(layout);
  SendKeyString(platform, keys);
  return platform.key_events;
}

struct Row {
  const char* name;
  FakeLayout layout;
  std::string keys;
  Events expected;
};

std::string PrintRow(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

class KeyStringEncoding : public ::testing::TestWithParam<Row> {};

TEST_P(KeyStringEncoding, SendsTheWindowsEventStream) {
  EXPECT_THAT(Typed(GetParam().layout, GetParam().keys), ElementsAreArray(GetParam().expected));
}

const auto kUs = FakeLayout::kUnitedStates;
const auto kDe = FakeLayout::kGerman;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Characters, KeyStringEncoding,
    ::testing::Values(
        Row{"UsSmallLetter", kUs, "a", Tap('A', 0x1E)},
        Row{"UsCapitalLetter", kUs, "A", Shifted('A', 0x1E)},
        Row{"UsDigit", kUs, "7", Tap('7', 0x08)},
        Row{"UsShiftedDigit", kUs, "!", Shifted('1', 0x02)},
        Row{"UsSpace", kUs, " ", Tap(0x20, 0x39)}, Row{"UsSemicolon", kUs, ";", Tap(0xBA, 0x27)},
        Row{"UsColon", kUs, ":", Shifted(0xBA, 0x27)}, Row{"UsAt", kUs, "@", Shifted('2', 0x03)},
        Row{"UsBackslash", kUs, "\\", Tap(0xDC, 0x2B)},
        Row{"UsTilde", kUs, "~", Shifted(0xC0, 0x29)},
        Row{"UsDelIsShiftBackspace", kUs, "\x7F", Shifted(0x08, 0x0E)},
        Row{"UsEuroMissing", kUs, "\x80", {}}, Row{"UsUmlautMissing", kUs, "\xDF", {}},
        Row{"DeSmallY", kDe, "y", Tap('Y', 0x2C)}, Row{"DeSmallZ", kDe, "z", Tap('Z', 0x15)},
        Row{"DeCapitalA", kDe, "A", Shifted('A', 0x1E)},
        Row{"DeQuote", kDe, "\"", Shifted('2', 0x03)}, Row{"DeSlash", kDe, "/", Shifted('7', 0x08)},
        Row{"DeHash", kDe, "#", Tap(0xBF, 0x2B)}, Row{"DeMinus", kDe, "-", Tap(0xBD, 0x35)},
        Row{"DeUnderscore", kDe, "_", Shifted(0xBD, 0x35)},
        Row{"DeQuestion", kDe, "?", Shifted(0xDB, 0x0C)},
        Row{"DeSharpS", kDe, "\xDF", Tap(0xDB, 0x0C)},
        Row{"DeCapitalUmlaut", kDe, "\xDC", Shifted(0xBA, 0x1A)},
        Row{"DeSection", kDe, "\xA7", Shifted('3', 0x04)}, Row{"DeLess", kDe, "<", Tap(0xE2, 0x56)},
        Row{"DeGreater", kDe, ">", Shifted(0xE2, 0x56)},
        Row{"DeAtIsAltGrQ", kDe, "@", AltGr('Q', 0x10)},
        Row{"DeEuroIsAltGrE", kDe, "\x80", AltGr('E', 0x12)},
        Row{"DeBackslashIsAltGrSharpS", kDe, "\\", AltGr(0xDB, 0x0C)},
        Row{"DeBraceIsAltGr7", kDe, "{", AltGr('7', 0x08)},
        Row{"DeBracketIsAltGr8", kDe, "[", AltGr('8', 0x09)},
        Row{"DeTildeIsAltGrPlus", kDe, "~", AltGr(0xBB, 0x1B)},
        Row{"DeBarIsAltGrLess", kDe, "|", AltGr(0xE2, 0x56)},
        Row{"DeMicroIsAltGrM", kDe, "\xB5", AltGr('M', 0x32)},
        Row{"DeSquareIsAltGr2", kDe, "\xB2", AltGr('2', 0x03)},
        Row{"DeAGraveMissing", kDe, "\xC0", {}}),
    PrintRow);

INSTANTIATE_TEST_SUITE_P(KeysWithoutShift, KeyStringEncoding,
                         ::testing::Values(Row{"Backspace", kUs, "\x08", Tap(0x08, 0x0E)},
                                           Row{"Tab", kUs, "\t", Tap(0x09, 0x0F)},
                                           Row{"Enter", kUs, "\r", Tap(0x0D, 0x1C)},
                                           Row{"Escape", kDe, "\x1B", Tap(0x1B, 0x01)},
                                           Row{"ByteOneIsKeyOne", kUs, Bytes({1}), Tap(0x01, 0x00)},
                                           Row{"F1", kUs, Bytes({228}), Tap(112, 0x3B)},
                                           Row{"F2", kDe, Bytes({229}), Tap(113, 0x3C)},
                                           Row{"F10", kUs, Bytes({237}), Tap(121, 0x44)},
                                           Row{"F11", kUs, Bytes({238}), Tap(122, 0x57)},
                                           Row{"F12", kUs, Bytes({239}), Tap(123, 0x58)},
                                           Row{"Home", kUs, Bytes({240}), Tap(36, 0x47)},
                                           Row{"End", kUs, Bytes({241}), Tap(35, 0x4F)},
                                           Row{"Up", kUs, Bytes({242}), Tap(38, 0x48)},
                                           Row{"Down", kUs, Bytes({243}), Tap(40, 0x50)},
                                           Row{"Left", kUs, Bytes({244}), Tap(37, 0x4B)},
                                           Row{"Right", kUs, Bytes({245}), Tap(39, 0x4D)},
                                           Row{"PageUp", kUs, Bytes({246}), Tap(33, 0x49)},
                                           Row{"PageDown", kDe, Bytes({247}), Tap(34, 0x51)},
                                           Row{"Insert", kUs, Bytes({248}), Tap(45, 0x52)},
                                           Row{"Delete", kUs, Bytes({249}), Tap(46, 0x53)}),
                         PrintRow);

INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyStringEncoding,
    ::testing::Values(
        Row{"ShiftDown", kUs, Bytes({250}), {Down(0x10, 0x2A)}},
        Row{"ShiftUp", kUs, Bytes({251}), {Up(0x10, 0x2A)}},
        Row{"CtrlDown", kUs, Bytes({252}), {Down(0x11, 0x1D)}},
        Row{"CtrlUp", kUs, Bytes({253}), {Up(0x11, 0x1D)}},
        Row{"AltDown", kDe, Bytes({254}), {Down(0x12, 0x38)}},
        Row{"AltUp", kDe, Bytes({255}), {Up(0x12, 0x38)}},
        Row{"CtrlSmallV",
            kUs,
            Bytes({252, 'v', 253}),
            {Down(0x11, 0x1D), Down('V', 0x2F), Up('V', 0x2F), Up(0x11, 0x1D)}},
        Row{"CtrlCapitalVAddsNoShift",
            kUs,
            Bytes({252, 'V', 253}),
            {Down(0x11, 0x1D), Down('V', 0x2F), Up('V', 0x2F), Up(0x11, 0x1D)}},
        Row{"HeldModifierSuppressesAltGr",
            kDe,
            Bytes({252, '@', 253}),
            {Down(0x11, 0x1D), Down('Q', 0x10), Up('Q', 0x10), Up(0x11, 0x1D)}},
        // Any release clears the flag, even while another modifier of the string is down.
        Row{"ReleaseOfAnyModifierEndsTheHold", kUs, Bytes({252, 250, 251, 'A', 253}),
            Join({{Down(0x11, 0x1D), Down(0x10, 0x2A), Up(0x10, 0x2A)},
                  Shifted('A', 0x1E),
                  {Up(0x11, 0x1D)}})},
        Row{"UnreleasedModifierStaysDown",
            kUs,
            Bytes({254, 'x'}),
            {Down(0x12, 0x38), Down('X', 0x2D), Up('X', 0x2D)}},
        Row{"MixedString", kDe, Bytes({'H', 'i', '@', 9, 13}),
            Join({Shifted('H', 0x23), Tap('I', 0x17), AltGr('Q', 0x10), Tap(0x09, 0x0F),
                  Tap(0x0D, 0x1C)})}),
    PrintRow);

TEST(SendKeyString, EveryControlByteIsItsOwnKeyWithoutShift) {
  for (FakeLayout layout : {kUs, kDe}) {
    FakePlatform platform;
    platform.SetLayout(layout);
    for (int b = 0; b < 32; ++b) {
      platform.key_events.clear();
      SendKeyString(platform, Bytes({b}));
      const auto key = static_cast<std::uint8_t>(b);
      EXPECT_THAT(platform.key_events, ElementsAreArray(Tap(key, platform.MapVirtualKey(key))))
          << "byte " << b;
    }
  }
}

TEST(SendKeyString, RunsTheMessageLoopAfterEachByte) {
  FakePlatform platform;
  std::vector<std::size_t> events_at_message;
  platform.on_process_messages = [&] { events_at_message.push_back(platform.key_events.size()); };
  SendKeyString(platform, Bytes({'a', 'B', 252, 'c', 253, 0x80}));
  // a; Shift-B; Ctrl down; c; Ctrl up; nothing for the character the layout lacks.
  EXPECT_THAT(events_at_message, ElementsAre(2, 6, 7, 9, 10, 10));
}

TEST(SendKeyString, EmptyStringSendsNothing) {
  FakePlatform platform;
  SendKeyString(platform, "");
  EXPECT_TRUE(platform.key_events.empty());
  EXPECT_EQ(platform.messages_processed, 0);
}

TEST(DelayWithMessages, WaitsAtLeastTheTimeAndRunsTheLoopRepeatedly) {
  FakePlatform platform;
  platform.tick_count = 1000;
  platform.tick_step_per_message = 1;
  DelayWithMessages(platform, 500);
  EXPECT_GE(platform.tick_count, 1500u);
  EXPECT_LT(platform.tick_count, 1520u);
  EXPECT_GT(platform.messages_processed, 1);
}

TEST(DelayWithMessages, SurvivesTheTickCountWrapping) {
  FakePlatform platform;
  platform.tick_count = 0xFFFFFF00u;
  platform.tick_step_per_message = 3;
  DelayWithMessages(platform, 500);
  const std::uint32_t elapsed = platform.tick_count - 0xFFFFFF00u;
  EXPECT_LT(platform.tick_count, 0x1000u);  // it did wrap
  EXPECT_GE(elapsed, 500u);
  EXPECT_LT(elapsed, 520u);
}

TEST(DelayWithMessages, ZeroOrNegativeRunsTheLoopOnce) {
  for (int ms : {0, -1, -2147483647 - 1}) {
    FakePlatform platform;
    platform.tick_count = 77;
    DelayWithMessages(platform, ms);
    EXPECT_EQ(platform.messages_processed, 1) << ms;
    EXPECT_EQ(platform.tick_count, 77u) << ms;
  }
}

TEST(DelayWithMessages, LoopThatTakesLongerThanTheWaitRunsOnce) {
  FakePlatform platform;
  platform.tick_step_per_message = 600;
  DelayWithMessages(platform, 500);
  EXPECT_EQ(platform.messages_processed, 1);
}

class WindowTools : public ::testing::Test {
 protected:
  WindowTools() { platform.windows = {{11, "Msgcompose"}, {12, "Mail", true}, {13, "Msgcompose"}}; }
  FakePlatform platform;
};

TEST_F(WindowTools, FindsTheFirstWindowOfExactlyThatClass) {
  EXPECT_EQ(FindWindowByClass(platform, "Msgcompose"), 11u);
  EXPECT_EQ(FindWindowByClass(platform, "Mail"), 12u);
  EXPECT_EQ(FindWindowByClass(platform, "msgcompose"), kNullWindow);
  EXPECT_EQ(FindWindowByClass(platform, "Msg"), kNullWindow);
}

TEST_F(WindowTools, EmptyOrOverlongClassNameFindsNothing) {
  const std::string overlong(256, 'x');
  platform.windows.push_back({14, ""});
  platform.windows.push_back({15, overlong});
  EXPECT_EQ(FindWindowByClass(platform, ""), kNullWindow);
  EXPECT_EQ(FindWindowByClass(platform, overlong), kNullWindow);
}

TEST_F(WindowTools, ActivationRestoresIconicAndRaisesOthers) {
  ActivateWindow(platform, 12);
  ActivateWindow(platform, 11);
  ActivateWindow(platform, kNullWindow);
  EXPECT_THAT(platform.calls, ElementsAre("RestoreWindow 12", "BringWindowToTop 11"));
  EXPECT_FALSE(platform.windows[1].iconic);
}

}  // namespace
}  // namespace zelko
