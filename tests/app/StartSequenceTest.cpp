/*
 * Tests the start-up steps: turning a command-line argument into a StartMode, matching start
 * switches, taking over from an instance that is already running, preparing the per-user data
 * folder and cleaning up. The take-over tests read FakePlatform's record of calls, atoms and mutex
 * holders. Subclasses change single platform calls to model a running instance that reacts, or a
 * mutex that cannot be made. The folder tests use ProgramAndDataFolders, whose program_ folder
 * holds default files and whose data_ folder is the per-user target.
 */
#include "app/StartSequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MyTricks.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/ProgramAndDataFolders.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(StartModeTest, OnlyTheExactSwitchesChooseTheirMode) {
  struct Case {
    std::string argument;
    StartMode mode;
  };
  // Modes need an exact, case-sensitive match. uninstall chooses the survey with or without a
  // slash, and the switches /minime and /firststart leave the mode normal.
  const Case cases[] = {
      {"/deleteitall", StartMode::kCleanUp}, {"/DeleteItAll", StartMode::kNormal},
      {"/deleteitall ", StartMode::kNormal}, {"uninstall", StartMode::kSurvey},
      {"/uninstall", StartMode::kSurvey},    {"/Uninstall", StartMode::kNormal},
      {"uninstall2", StartMode::kNormal},    {"", StartMode::kNormal},
      {"/minime", StartMode::kNormal},       {"/firststart", StartMode::kNormal},
  };
  for (const Case& c : cases) EXPECT_EQ(StartModeOf(c.argument), c.mode) << c.argument;
}

TEST(StartModeTest, StartSwitchesIgnoreCase) {
  // Switches are compared as whole arguments, ignoring case, and the slash is required.
  EXPECT_TRUE(IsStartSwitch("/minime", "/minime"));
  EXPECT_TRUE(IsStartSwitch("/MiniMe", "/minime"));
  EXPECT_TRUE(IsStartSwitch("/FIRSTSTART", "/firststart"));
  EXPECT_FALSE(IsStartSwitch("/minime2", "/minime"));
  EXPECT_FALSE(IsStartSwitch("minime", "/minime"));
  EXPECT_FALSE(IsStartSwitch("", "/minime"));
}

class HandOverTest : public ::testing::Test {
 protected:
  FakePlatform platform_;
};

TEST_F(HandOverTest, AloneAStaleCloseRequestIsRemovedAndNothingIsAsked) {
  // A close request left over from an earlier run.
  platform_.atoms.insert(kCloseRequestAtom);
  const auto hold = TakeOverFromRunningInstance(platform_);
  ASSERT_NE(hold, nullptr);
  EXPECT_THAT(platform_.atoms, IsEmpty());
  // The stale atom is deleted before the mutex is made, so no running instance is assumed and
  // nothing is broadcast.
  EXPECT_THAT(platform_.calls,
              ElementsAre("DeleteAtom Zelko_CloseYourself", "CreateMutex ZelkoMutex"));
  EXPECT_EQ(platform_.mutex_holders.count(kMutexName), 1u);
}

TEST_F(HandOverTest, ARunningInstanceIsAskedToCloseAndTheStartGoesOn) {
  // Holding the mutex in running for the whole test plays the other instance, and clearing calls
  // leaves only the take-over's own calls.
  const auto running = [&] {
    bool existed = false;
    return platform_.CreateMutex(kMutexName, existed);
  }();
  platform_.calls.clear();

  const auto hold = TakeOverFromRunningInstance(platform_);
  ASSERT_NE(hold, nullptr);
  // Finding the mutex taken, the take-over posts the close request, broadcasts it, waits four
  // times 500 ms and then deletes the atom, and still returns a hold.
  EXPECT_THAT(platform_.calls,
              ElementsAre("CreateMutex ZelkoMutex", "AddAtom Zelko_CloseYourself",
                          "BroadcastNullMessage Zelko_CloseYourself", "Sleep 500", "Sleep 500",
                          "Sleep 500", "Sleep 500", "DeleteAtom Zelko_CloseYourself"));
  EXPECT_THAT(platform_.atoms, IsEmpty());
}

// A running instance that notices the close request during the wait and removes it itself.
class ObligingInstancePlatform : public FakePlatform {
 public:
  // Clearing the atoms after each wait models the other instance consuming the request.
  void Sleep(int milliseconds) override {
    FakePlatform::Sleep(milliseconds);
    atoms.clear();
  }
};

TEST(HandOverToObligingInstanceTest, AnAtomAlreadyTakenIsNotDeletedAgain) {
  ObligingInstancePlatform platform;
  bool existed = false;
  const auto running = platform.CreateMutex(kMutexName, existed);
  platform.calls.clear();
  TakeOverFromRunningInstance(platform);
  // The take-over looks for the atom before deleting it, so the count stays zero.
  EXPECT_EQ(
      std::count(platform.calls.begin(), platform.calls.end(), "DeleteAtom Zelko_CloseYourself"),
      0);
}

// A platform on which the mutex cannot be made.
class NoMutexPlatform : public FakePlatform {
 public:
  std::unique_ptr<MutexHold> CreateMutex(const std::string& name, bool& existed) override {
    calls.push_back("CreateMutex " + name);
    // existed is false, so only the null result can show the failure.
    existed = false;
    return nullptr;
  }
};

TEST(HandOverWithoutMutexTest, CountsAsARunningInstance) {
  NoMutexPlatform platform;
  // A null mutex is handled like a running instance: the close request is still sent and removed,
  // and no hold comes back.
  EXPECT_EQ(TakeOverFromRunningInstance(platform), nullptr);
  EXPECT_THAT(platform.calls, ::testing::Contains("AddAtom Zelko_CloseYourself"));
  EXPECT_THAT(platform.calls, ::testing::Contains("DeleteAtom Zelko_CloseYourself"));
}

// A program folder with default files and a per-user base folder.
class StartFoldersTest : public test::ProgramAndDataFolders {
 protected:
  void SetUp() override {
    ProgramAndDataFolders::SetUp();
    // Zelko.ini, zelko.maildef.ini, pics.full.def and owncats.dat act as defaults, while
    // readme.txt shows that other files are not copied.
    temp_.Write("program/Zelko.ini", "[Zelko]\r\nxpos=1\r\n");
    temp_.Write("program/zelko.maildef.ini", "maildefs");
    temp_.Write("program/ZelkoData/pics.full.def", "[Animals]animals\r\n");
    temp_.Write("program/ZelkoData/owncats.dat", "");
    temp_.Write("program/readme.txt", "not a default file");
  }
};

TEST_F(StartFoldersTest, DataFolderGetsItsFoldersAndTheMissingDefaultFiles) {
  // The user already has their own list in the data folder.
  temp_.Write("share/Quendel/Zelko/zelko.maildef.ini", "the user's list");

  PrepareDataFolder(platform_);

  for (const char* folder : {"ZelkoData", "ZelkoData/favorites", "ZelkoData/owncats"}) {
    EXPECT_TRUE(fs::is_directory(data_ + folder)) << folder;
  }
  EXPECT_EQ(test::TempFolder::Read(data_ + "Zelko.ini"), "[Zelko]\r\nxpos=1\r\n");
  EXPECT_EQ(test::TempFolder::Read(data_ + "ZelkoData/pics.full.def"), "[Animals]animals\r\n");
  EXPECT_TRUE(fs::exists(data_ + "ZelkoData/owncats.dat"));
  // An existing file in the data folder is not overwritten by its default.
  EXPECT_EQ(test::TempFolder::Read(data_ + "zelko.maildef.ini"), "the user's list");
  EXPECT_FALSE(fs::exists(data_ + "readme.txt"));
  EXPECT_FALSE(fs::exists(data_ + "ZelkoData/pics.1share.def"));  // none in the program folder
}

TEST_F(StartFoldersTest, AFileInTheWayStopsTheFoldersButNotTheDefaultFiles) {
  // A plain file takes the name of the ZelkoData folder.
  temp_.Write("share/Quendel/Zelko/ZelkoData", "a file, not a folder");

  PrepareDataFolder(platform_);

  // The subfolders cannot be made under a file, yet the top-level default is still copied.
  EXPECT_FALSE(fs::exists(data_ + "ZelkoData/favorites"));
  EXPECT_TRUE(fs::exists(data_ + "Zelko.ini"));
}

TEST_F(StartFoldersTest, CleanUpRemovesTheDataFolderAndTheAutostartEntry) {
  PrepareDataFolder(platform_);
  // An autostart entry as a normal start would register it.
  platform_.autostart["Zelko"] = program_ + "Zelko /minime";

  RunCleanUp(platform_);

  EXPECT_FALSE(fs::exists(data_));
  // Only the data folder goes; the program folder's files stay.
  EXPECT_TRUE(fs::exists(program_ + "Zelko.ini"));
  EXPECT_THAT(platform_.autostart, IsEmpty());

  RunCleanUp(platform_);  // with nothing left to remove it ends quietly
  EXPECT_FALSE(fs::exists(data_));
}

}  // namespace
}  // namespace zelko
