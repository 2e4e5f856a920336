/*
 * Checks DeleteSelf against the fake platform's program_file. It deletes that file, moves the
 * current folder to the parent and removes the program folder only when nothing else is left in
 * it. The fixture makes the program folder current first and restores the original current folder
 * afterwards.
 */
#include "uninstall/SelfRemoval.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

class DeleteSelfTest : public ::testing::Test {
 protected:
  // Starts inside the program folder, so removing that folder needs the current folder moved out
  // of it first.
  DeleteSelfTest() : saved_current_(fs::current_path()) {
    platform_.program_file = tmp_.Write("zelko/uninstall", "uninstaller");
    fs::current_path(tmp_.Path() + "zelko");
  }
  ~DeleteSelfTest() override { fs::current_path(saved_current_); }

  test::TempFolder tmp_;
  FakePlatform platform_;

 private:
  fs::path saved_current_;
};

TEST_F(DeleteSelfTest, RemovesOwnFileThenTheEmptyFolderFromItsParent) {
  DeleteSelf(platform_);

  EXPECT_FALSE(fs::exists(tmp_.Path() + "zelko"));
  // Path() ends in a slash, so its parent_path() is the temporary folder itself, which is the
  // parent of zelko.
  EXPECT_EQ(fs::current_path(), fs::path(tmp_.Path()).parent_path());
}

TEST_F(DeleteSelfTest, FolderWithOtherContentStays) {
  tmp_.Write("zelko/left-over", "x");

  DeleteSelf(platform_);

  EXPECT_FALSE(fs::exists(platform_.program_file));
  EXPECT_TRUE(fs::exists(tmp_.Path() + "zelko/left-over"));
}

// A program file that is already gone must not stop the empty folder from being removed.
TEST_F(DeleteSelfTest, AlreadyDeletedFileStillRemovesTheFolder) {
  fs::remove(platform_.program_file);

  DeleteSelf(platform_);

  EXPECT_FALSE(fs::exists(tmp_.Path() + "zelko"));
}

}  // namespace
}  // namespace zelko
