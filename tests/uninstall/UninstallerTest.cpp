/*
 * Checks RunUninstaller and UninstallAll against a fake platform that records calls, atoms and
 * autostart entries, over a temporary program folder. Every run registers the close atom,
 * broadcasts it and then waits four times 500 ms. Only the exact argument /deleteitall goes on to
 * remove the autostart entry and the program folder. That removal happens only in a folder that
 * passes as a program folder, deletes links without following them and leaves the per-user data
 * folder alone. The fixture restores the current folder that the uninstaller moves away from.
 */
#include "uninstall/Uninstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

// The atom name the close signal uses; the tests expect it to be still registered after the run.
constexpr char kAtom[] = "Zelko_CloseYourself";

// An installed program folder with the uninstaller in it, an autostart entry and a per-user
// data folder elsewhere, as a user's machine has them before the removal.
class UninstallerTest : public ::testing::Test {
 protected:
  // Builds a complete program folder, with Zelko plus ZelkoData so that IsProgramFolder accepts
  // it, and a user data file under local_app_data outside it.
  UninstallerTest() : program_(tmp_.Path() + "zelko/"), saved_current_(fs::current_path()) {
    tmp_.Write("zelko/Zelko", "program");
    tmp_.Write("zelko/uninstall", "uninstaller");
    tmp_.Write("zelko/Zelko.t01", "texts");
    tmp_.Write("zelko/ZelkoData/base.dat", "head");
    tmp_.Write("zelko/ZelkoData/data/template.tpl", "template");
    tmp_.Write("zelko/ZelkoData/Smilies/happy.gif", "GIF89a");
    data_file_ = tmp_.Write("home/Quendel/Zelko/Zelko.ini", "[main]");
    platform_.local_app_data = tmp_.Path() + "home/";
    platform_.program_file = program_ + "uninstall";
    // The autostart entry points at the program with a switch; the tests check only its name,
    // Zelko.
    platform_.autostart["Zelko"] = program_ + "Zelko /minime";
  }
  // The uninstaller moves to another current folder; other tests must not notice.
  ~UninstallerTest() override { fs::current_path(saved_current_); }

  // The exact call sequence every run begins with: register and broadcast the atom, then four 500
  // ms sleeps, two seconds in all.
  std::vector<std::string> CloseSignalAndWait() const {
    return {std::string("AddAtom ") + kAtom,
            std::string("BroadcastNullMessage ") + kAtom,
            "Sleep 500",
            "Sleep 500",
            "Sleep 500",
            "Sleep 500"};
  }

  test::TempFolder tmp_;
  const std::string program_;
  std::string data_file_;
  FakePlatform platform_;

 private:
  fs::path saved_current_;
};

// Only the exact switch removes anything; every run sends the close signal and waits.
class UninstallerSwitchTest : public UninstallerTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(UninstallerSwitchTest, OtherArgumentsOnlyAskZelkoToClose) {
  EXPECT_EQ(RunUninstaller(platform_, GetParam()), 0);

  EXPECT_THAT(platform_.calls, ElementsAreArray(CloseSignalAndWait()));
  EXPECT_THAT(platform_.atoms, Contains(kAtom));  // left for Zelko to delete
  EXPECT_TRUE(platform_.autostart.contains("Zelko"));
  EXPECT_TRUE(fs::exists(program_ + "uninstall"));
  EXPECT_TRUE(fs::exists(program_ + "ZelkoData/Smilies/happy.gif"));
}

// A different case, a trailing space, another switch and the empty string all count as other
// arguments.
INSTANTIATE_TEST_SUITE_P(Arguments, UninstallerSwitchTest,
                         ::testing::Values("", "/DELETEITALL", "/DeleteItAll", "deleteitall",
                                           "/deleteitall ", "/uninstall"));

TEST_F(UninstallerTest, RemovalComesAfterTheWaitAndLeavesTheAtom) {
  EXPECT_EQ(RunUninstaller(platform_, "/deleteitall"), 0);

  std::vector<std::string> expected = CloseSignalAndWait();
  expected.push_back("RemoveAutostart Zelko");
  // Removing the autostart entry is the only call after the wait, so nothing is removed before the
  // close signal had its full two seconds.
  EXPECT_THAT(platform_.calls, ElementsAreArray(expected));
  EXPECT_THAT(platform_.atoms, Contains(kAtom));
  EXPECT_FALSE(platform_.autostart.contains("Zelko"));
  EXPECT_FALSE(fs::exists(program_));
}

TEST_F(UninstallerTest, RemovesTheWholeProgramFolderButNotTheUserData) {
  tmp_.Write("zelko/.hidden-folder/inner/file", "x");
  tmp_.Write("zelko/.hidden-file", "x");
  tmp_.Write("zelko/language/Zelko.t00", "x");
  const std::string read_only = tmp_.Write("zelko/help.html", "x");
  // A read-only file and a folder without write permission must still be removed.
  fs::permissions(read_only, fs::perms::owner_read);
  tmp_.Write("zelko/locked/inside", "x");
  fs::permissions(program_ + "locked", fs::perms::owner_read | fs::perms::owner_exec);

  UninstallAll(platform_);

  // symlink_status also catches a leftover link with the folder's name, which exists() would
  // follow.
  EXPECT_FALSE(fs::exists(fs::symlink_status(program_)));
  EXPECT_EQ(test::TempFolder::Read(data_file_), "[main]");
  EXPECT_FALSE(platform_.autostart.contains("Zelko"));
  // The uninstaller ends in the parent of the removed folder; tmp_'s path ends in a slash, so its
  // parent_path() is the temporary folder that held zelko.
  EXPECT_EQ(fs::current_path(), fs::path(tmp_.Path()).parent_path());
}

TEST_F(UninstallerTest, LinksAreRemovedAndNeverFollowed) {
  const test::TempFolder outside;
  const std::string kept_file = outside.Write("kept.txt", "mine");
  const std::string kept_in_folder = outside.Write("pictures/own.gif", "mine");
  // A file link, a folder link, a hidden folder link and a link nested in ZelkoData all point
  // outside, and every target must survive.
  fs::create_symlink(kept_file, program_ + "readme");
  fs::create_directory_symlink(outside.Path() + "pictures", program_ + "pictures");
  fs::create_directory_symlink(outside.Path() + "pictures", program_ + ".pictures");
  fs::create_directory_symlink(outside.Path() + "pictures", program_ + "ZelkoData/linked");

  UninstallAll(platform_);

  EXPECT_FALSE(fs::exists(fs::symlink_status(program_)));
  EXPECT_EQ(test::TempFolder::Read(kept_file), "mine");
  EXPECT_EQ(test::TempFolder::Read(kept_in_folder), "mine");
}

// A copy of the uninstaller started from some other folder must not empty that folder.
TEST_F(UninstallerTest, OutsideAProgramFolderNothingIsRemoved) {
  const std::string stranger = tmp_.Path() + "documents/";
  const std::string letter = tmp_.Write("documents/letter.txt", "dear");
  tmp_.Write("documents/photos/cat.jpg", "jpeg");
  tmp_.Write("documents/uninstall", "a copy");
  // The fake now reports the uninstaller inside documents, which has neither a Zelko file nor a
  // ZelkoData folder.
  platform_.program_file = stranger + "uninstall";

  EXPECT_EQ(RunUninstaller(platform_, "/deleteitall"), 0);

  EXPECT_THAT(platform_.calls, ElementsAreArray(CloseSignalAndWait()));
  EXPECT_THAT(platform_.calls, Not(Contains("RemoveAutostart Zelko")));
  EXPECT_TRUE(platform_.autostart.contains("Zelko"));
  EXPECT_EQ(test::TempFolder::Read(letter), "dear");
  EXPECT_TRUE(fs::exists(stranger + "photos/cat.jpg"));
  EXPECT_TRUE(fs::exists(stranger + "uninstall"));
  // The real program folder elsewhere is untouched as well.
  EXPECT_TRUE(fs::exists(program_ + "Zelko"));
}

TEST_F(UninstallerTest, AutostartThatCannotBeRemovedDoesNotStopTheRemoval) {
  // The fake refuses to change autostart entries, yet the folder must be removed regardless.
  platform_.autostart_writable = false;

  UninstallAll(platform_);

  EXPECT_FALSE(fs::exists(program_));
}

}  // namespace
}  // namespace zelko
