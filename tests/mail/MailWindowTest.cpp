#include "mail/MailWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake/FakePlatform.h"

namespace zelko {
namespace {

struct Case {
  std::string window_class;
  std::string role;
  WindowHandle expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << '"' << c.window_class << "\" role \"" << c.role << '"';
}

class FindMailWindowTest : public ::testing::TestWithParam<Case> {
 protected:
  FindMailWindowTest() {
    // From the top of the window order: a program whose windows all share one class, with its
    // main window in front of its compose windows, one of them minimised; then a program
    // whose compose window has a class of its own and no role.
    platform.windows = {{20, "evolution", false, "EShellWindow-1"},
                        {21, "evolution", true, "EMsgComposer-1"},
                        {22, "evolution", false, "EMsgComposer-2"},
                        {23, "evolution", false, "EMsgComposer-3"},
                        {30, "Msgcompose"}};
  }
  FakePlatform platform;
};

TEST_P(FindMailWindowTest, FindsTheWindowOfTheClassAndRole) {
  MailDef mail{"Mail", "", GetParam().window_class, "\xFCv\xFD", "", GetParam().role};
  EXPECT_EQ(FindMailWindow(platform, mail), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FindMailWindowTest,
    ::testing::Values(
        // The shown compose window nearest the top: the one active most recently.
        Case{"evolution", "EMsgComposer-", 22},
        // Without a role the class alone decides, as for lists from before roles.
        Case{"evolution", "", 20}, Case{"Msgcompose", "", 30},
        Case{"evolution", "EShellWindow-", 20}, Case{"evolution", "EMsgComposer-3", 23},
        // A minimised match is taken when no match is shown.
        Case{"evolution", "EMsgComposer-1", 21},
        // The role is a prefix, compared exactly; a window without a role has none.
        Case{"evolution", "emsgcomposer-", kNullWindow},
        Case{"evolution", "EMsgComposer-2x", kNullWindow},
        Case{"Msgcompose", "Compose", kNullWindow}, Case{"Evolution", "EMsgComposer-", kNullWindow},
        Case{"", "EMsgComposer-", kNullWindow}));

TEST(FindMailWindow, OverlongClassFindsNothingAlsoWithARole) {
  FakePlatform platform;
  const std::string overlong(256, 'x');
  platform.windows = {{40, overlong, false, "EMsgComposer-1"}};
  EXPECT_EQ(FindMailWindow(platform, MailDef{"Mail", "", overlong, "", "", "EMsgComposer-"}),
            kNullWindow);
}

}  // namespace
}  // namespace zelko
