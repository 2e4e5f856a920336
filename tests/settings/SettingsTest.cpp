/*
 * Tests reading, placing and writing the window settings in a settings file inside a temporary
 * folder. ReadSettings fills a Settings from the [Zelko] section and falls back to the defaults
 * for anything missing or unreadable. StartBounds and PlaceOnDesktop pull a saved window back onto
 * the desktop. WriteSettings stores the placed bounds and keeps the file's other lines.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

constexpr DesktopSize kDesktop{1920, 1080};

class SettingsTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.Path() + kSettingsFileName; }
  std::string FileBytes() const { return test::TempFolder::Read(Path()); }
  void Write(const std::string& bytes) { folder_.Write(kSettingsFileName, bytes); }

  test::TempFolder folder_;
};

// The defaults of the file's keys.
const Settings kDefaults{.XPos = 10,
                         .YPos = 10,
                         .Width = 750,
                         .Height = 490,
                         .Version = "0",
                         .WelcomeScreenOn = true,
                         .ChosenMailDefIndex = 0};

TEST_F(SettingsTest, MissingFileKeepsTheDefaults) {
  Settings settings;
  settings.ReadSettings(Path());
  EXPECT_EQ(settings, kDefaults);
}

// Keys outside [Zelko], a width that is not a number and an empty WelcomeScreen all give the
// defaults. Fields set before reading are reset to the defaults as well.
TEST_F(SettingsTest, MissingKeysGiveTheDefaults) {
  Write("[Other]\r\nxpos=5\r\n[Zelko]\r\nwidth=wide\r\nWelcomeScreen=\r\n");
  Settings settings;
  settings.XPos = 1;
  settings.Width = 2;
  settings.Version = "old";
  settings.WelcomeScreenOn = false;
  settings.ReadSettings(Path());
  EXPECT_EQ(settings, kDefaults);
}

// Section and key names match without regard to case. The version is kept as text, and
// welcomescreen=0 turns the welcome screen off.
TEST_F(SettingsTest, ReadsEveryKeyWithoutCase) {
  Write(
      "[zelko]\r\n"
      "XPOS=-300\r\n"
      "ypos=20\r\n"
      "width=800\r\n"
      "height=600\r\n"
      "version=3.1b\r\n"
      "welcomescreen=0\r\n"
      "chosenmaildef=4\r\n"
      "language=1\r\n");
  Settings settings;
  settings.ReadSettings(Path());
  EXPECT_EQ(settings, (Settings{.XPos = -300,
                                .YPos = 20,
                                .Width = 800,
                                .Height = 600,
                                .Version = "3.1b",
                                .WelcomeScreenOn = false,
                                .ChosenMailDefIndex = 4}));
}

// The far-right xpos is kept as read; only StartBounds moves it to 10.
TEST_F(SettingsTest, OnlyXposFarRightIsPlacedAtTenOthersDefault) {
  Write("[Zelko]\r\nxpos=5000\r\n");
  Settings settings;
  settings.ReadSettings(Path());
  EXPECT_EQ(settings.XPos, 5000);
  EXPECT_EQ(settings.StartBounds(kDesktop), (WindowBounds{10, 10, 750, 490}));
}

// An edge beyond extent minus 20 becomes 10. On 1920, 1900 stays and 1901 moves; on 1080, 1060
// stays and 1061 moves. Negative and zero edges are kept.
TEST(PlaceOnDesktopTest, OnlyTheFarSideIsBounded) {
  struct Case {
    int edge;
    int extent;
    int expected;
  };
  const Case cases[] = {
      {5000, 1920, 10}, {1901, 1920, 10}, {1900, 1920, 1900}, {-300, 1920, -300},
      {0, 1920, 0},     {1061, 1080, 10}, {1060, 1080, 1060},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.edge) + " on " + std::to_string(c.extent));
    EXPECT_EQ(PlaceOnDesktop(c.edge, c.extent), c.expected);
  }
}

TEST_F(SettingsTest, StartBoundsKeepAWindowThatCanBeSeen) {
  Settings settings;
  settings.XPos = -300;
  settings.YPos = 2000;
  settings.Width = 0;
  settings.Height = -5;
  // YPos 2000 is past 1060 and becomes 10, and sizes below 100, here 0 and -5, are raised to 100.
  // XPos -300 is kept.
  EXPECT_EQ(settings.StartBounds(kDesktop), (WindowBounds{-300, 10, 100, 100}));
}

TEST_F(SettingsTest, NewFileHoldsTheKeysInOrder) {
  Settings settings;
  settings.Version = "2.0";
  settings.WelcomeScreenOn = false;
  // The bounds are placed before writing: xpos 5000 becomes 10, and width 40 and height 99 become
  // 100. The last argument is written as chosenMailDef.
  ASSERT_TRUE(settings.WriteSettings(Path(), {5000, -20, 40, 99}, kDesktop, -1));
  EXPECT_EQ(FileBytes(),
            "[Zelko]\r\n"
            "xpos=10\r\n"
            "ypos=-20\r\n"
            "width=100\r\n"
            "height=100\r\n"
            "version=2.0\r\n"
            "WelcomeScreen=0\r\n"
            "chosenMailDef=-1\r\n");
}

TEST_F(SettingsTest, WriteLeavesLanguageAndOtherLinesAlone) {
  Write(
      "[Zelko]\r\n"
      "language=1\r\n"
      "xpos=1\r\n"
      "WelcomeScreen=1\r\n"
      "server=example\r\n"
      "\r\n"
      "[Other]\r\n"
      "xpos=3\r\n");
  Settings settings;
  settings.ReadSettings(Path());
  // Existing keys are rewritten in place, and missing ones are added at the end of [Zelko] before
  // its blank line. The language and server lines and the [Other] section stay as they were.
  // Placement turns ypos 1061 into 10 and height 40 into 100.
  ASSERT_TRUE(settings.WriteSettings(Path(), {-300, 1061, 800, 40}, kDesktop, 2));
  EXPECT_EQ(FileBytes(),
            "[Zelko]\r\n"
            "language=1\r\n"
            "xpos=-300\r\n"
            "WelcomeScreen=1\r\n"
            "server=example\r\n"
            "ypos=10\r\n"
            "width=800\r\n"
            "height=100\r\n"
            "version=0\r\n"
            "chosenMailDef=2\r\n"
            "\r\n"
            "[Other]\r\n"
            "xpos=3\r\n");
}

TEST_F(SettingsTest, WrittenPlacementIsRestored) {
  Settings written;
  written.WelcomeScreenOn = false;
  ASSERT_TRUE(written.WriteSettings(Path(), {-300, 200, 640, 480}, kDesktop, 3));
  Settings read;
  read.ReadSettings(Path());
  EXPECT_EQ(read.StartBounds(kDesktop), (WindowBounds{-300, 200, 640, 480}));
  EXPECT_FALSE(read.WelcomeScreenOn);
  EXPECT_EQ(read.ChosenMailDefIndex, 3);
}

TEST_F(SettingsTest, WriteFailureIsReportedNotThrown) {
  const std::string path = folder_.Path() + "missing/" + kSettingsFileName;
  Settings settings;
  // A path inside a folder that does not exist makes WriteSettings return false, and that folder
  // is not created.
  EXPECT_FALSE(settings.WriteSettings(path, {0, 0, 750, 490}, kDesktop, 0));
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "missing"));
}

}  // namespace
}  // namespace zelko
