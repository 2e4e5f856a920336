/*
 * Checks DeleteFolderTree on a tree holding a hidden file and nested folders, next to an "outside"
 * folder that must survive. Links, read-only entries, stopping at the first failure, mount points
 * and the root folder are covered. Steps that need dropped root rights, a private mount namespace
 * or a changed root run in forked children from ChildProcess.h. A child that cannot set itself up
 * makes the test skip rather than fail.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MyTricks.h"
#include "platform/fake/FakePlatform.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

// symlink_status keeps the check from following links, so a link, even a dangling one, counts by
// itself. Errors read as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

void MakeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// lchown changes the links themselves, not their targets. A failed ASSERT returns from this helper
// only.
void ChownTree(const std::string& root, uid_t owner) {
  ASSERT_EQ(::lchown(root.c_str(), owner, owner), 0);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), owner, owner), 0);
  }
}

// Runs the deletion without root rights where the test runs as root, so that the permission
// bits really count; returns the child's exit code (0 when it ran).
int DeleteAsUser(const std::string& folder) {
  // The reference captures stay valid in the child, which has its own copy of the test's memory.
  return test::RunInChild([&] {
    if (::geteuid() == 0 && !test::DropToNobody()) return test::kChildCannotSetUp;
    FakePlatform platform;
    DeleteFolderTree(platform, folder);
    return 0;
  });
}

class DeleteFolderTreeTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
  FakePlatform platform_;
  // temp_ is declared before these members, so its path exists when they are initialised.
  std::string tree_ = temp_.Path() + "tree/";
  std::string outside_ = temp_.Path() + "outside/";

  void SetUp() override {
    temp_.Write("tree/a.txt", "a");
    temp_.Write("tree/.hidden", "h");
    temp_.Write("tree/sub/deeper/b.txt", "b");
    temp_.Write("tree/sub/c.txt", "c");
    temp_.Write("outside/keep.txt", "keep");
  }
};

// Six entries: a.txt, .hidden, sub, sub/deeper, its b.txt and sub/c.txt. At least one message
// round is expected for each.
TEST_F(DeleteFolderTreeTest, DeletesTheWholeTreeAndProcessesMessagesPerEntry) {
  DeleteFolderTree(platform_, tree_);
  EXPECT_FALSE(Exists(tree_));
  EXPECT_TRUE(Exists(temp_.Path()));
  // Six entries below the folder, each with a message round.
  EXPECT_GE(platform_.messages_processed, 6);
}

// A missing folder, a plain file and the empty string are all left alone, and a.txt survives each
// call.
TEST_F(DeleteFolderTreeTest, MissingFolderOrPlainFileIsLeftAlone) {
  DeleteFolderTree(platform_, temp_.Path() + "missing/");
  DeleteFolderTree(platform_, tree_ + "a.txt");
  DeleteFolderTree(platform_, "");
  EXPECT_EQ(test::TempFolder::Read(tree_ + "a.txt"), "a");
}

// Links are removed as links, including the dangling one; their targets outside the tree stay.
TEST_F(DeleteFolderTreeTest, LinksInsideTheTreeAreRemovedWithoutTouchingTheirTargets) {
  fs::create_directory_symlink(outside_, tree_ + "sub/to-folder");
  fs::create_symlink(outside_ + "keep.txt", tree_ + "to-file");
  fs::create_symlink(temp_.Path() + "nowhere", tree_ + "dangling");
  DeleteFolderTree(platform_, tree_);
  EXPECT_FALSE(Exists(tree_));
  EXPECT_EQ(test::TempFolder::Read(outside_ + "keep.txt"), "keep");
}

// No number of trailing slashes makes the deletion follow the link. The link is recreated on each
// pass, which works only because the previous pass removed it.
TEST_F(DeleteFolderTreeTest, LinkGivenAsTheFolderIsRemovedButNothingBelowItsTarget) {
  for (const std::string suffix : {"", "/", "//"}) {
    SCOPED_TRACE("suffix '" + suffix + "'");
    const std::string link = temp_.Path() + "link";
    fs::create_directory_symlink(outside_, link);
    DeleteFolderTree(platform_, link + suffix);
    EXPECT_FALSE(Exists(link));
    EXPECT_EQ(test::TempFolder::Read(outside_ + "keep.txt"), "keep");
  }
}

TEST_F(DeleteFolderTreeTest, ReadOnlyFilesAndFoldersAreDeletedAllTheSame) {
  MakeReadOnly(tree_ + "a.txt");
  MakeReadOnly(tree_ + "sub/deeper");
  MakeReadOnly(tree_ + "sub");
  // The deletion must restore the rights it needs before it can list, empty and remove these
  // folders.
  fs::permissions(tree_ + "sub/deeper", fs::perms::none);  // not even listable at first
  // As root, the tree is handed to the unprivileged account, so the dropped child owns what it
  // deletes.
  if (::geteuid() == 0) ChownTree(temp_.Path(), test::kNobody);
  ASSERT_EQ(DeleteAsUser(tree_), 0);
  EXPECT_FALSE(Exists(tree_));
}

// Needs root, to make a folder that the dropped child can neither empty nor open.
TEST_F(DeleteFolderTreeTest, FirstFailureStopsTheWholeDeletionSilently) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a folder of another owner, made as root";
  for (int i = 0; i < 20; ++i) temp_.Write("tree/file" + std::to_string(i), "x");
  temp_.Write("tree/locked/inner.txt", "stays");
  ChownTree(temp_.Path(), test::kNobody);
  // The locked folder stays root's: the unprivileged deletion can neither empty nor open it up.
  ASSERT_EQ(::lchown((tree_ + "locked").c_str(), 0, 0), 0);
  ASSERT_EQ(::lchown((tree_ + "locked/inner.txt").c_str(), 0, 0), 0);

  // This relies on directory_iterator meeting the entries in the same order as the deletion does.
  std::vector<std::string> order;  // the order in which the deletion meets the entries
  for (const auto& entry : fs::directory_iterator(tree_)) {
    order.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(DeleteAsUser(tree_), 0);

  bool after_failure = false;
  for (const std::string& name : order) {
    if (name == "locked") {
      after_failure = true;
      continue;
    }
    // Entries met before "locked" are gone and those after it remain, so the deletion stopped at
    // the first failure.
    EXPECT_EQ(Exists(tree_ + name), after_failure) << name;
  }
  EXPECT_EQ(test::TempFolder::Read(tree_ + "locked/inner.txt"), "stays");
}

// A tmpfs mounted on sub in a private namespace. A mount point is emptied but stays. Exit code 1
// marks the first phase failing, 2 the second.
TEST_F(DeleteFolderTreeTest, MountPointIsEmptiedButNeverRemoved) {
  const int result = test::RunInChild([&] {
    // A private mount namespace keeps the mount away from the rest of the machine.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", (tree_ + "sub").c_str(), "tmpfs", 0, nullptr) != 0) {
      return test::kChildCannotSetUp;
    }
    // These files are written after mounting, so they land on the tmpfs.
    temp_.Write("tree/sub/on-mount.txt", "m");
    temp_.Write("tree/sub/folder/x", "x");
    FakePlatform platform;
    DeleteFolderTree(platform, tree_ + "sub/");  // the mount point itself
    if (!Exists(tree_ + "sub") || Exists(tree_ + "sub/on-mount.txt") ||
        Exists(tree_ + "sub/folder")) {
      return 1;
    }
    temp_.Write("tree/sub/again.txt", "m");
    for (int i = 0; i < 20; ++i) temp_.Write("tree/file" + std::to_string(i), "x");
    DeleteFolderTree(platform, tree_);  // a tree holding the mount point
    // The mount point stays, and keeping it is no failure: every other entry goes.
    int left = 0;
    for (const auto& entry : fs::directory_iterator(tree_)) {
      left += entry.path().filename() != "sub";
    }
    // The whole-tree pass must keep sub, empty it, and remove every sibling.
    return Exists(tree_ + "sub") && !Exists(tree_ + "sub/again.txt") && left == 0 ? 0 : 2;
  });
  if (result == test::kChildCannotSetUp) GTEST_SKIP() << "no right to mount a file system here";
  EXPECT_EQ(result, 0);
}

// After chroot, "/" is tree_. Deleting it must empty it without removing the folder, which the
// parent then checks from outside.
TEST_F(DeleteFolderTreeTest, RootFolderIsEmptiedButNeverRemoved) {
  const int result = test::RunInChild([&] {
    // Inside a changed root, "/" is the test's own folder.
    if (::chroot(tree_.c_str()) != 0 || ::chdir("/") != 0) return test::kChildCannotSetUp;
    FakePlatform platform;
    DeleteFolderTree(platform, "/");
    DIR* dir = ::opendir("/");
    if (dir == nullptr) return 1;
    int entries = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      // "." and ".." are always listed, so they are not counted as leftovers.
      entries += name != "." && name != "..";
    }
    ::closedir(dir);
    return entries == 0 ? 0 : 2;
  });
  if (result == test::kChildCannotSetUp) GTEST_SKIP() << "no right to change the root folder";
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(Exists(tree_));
  EXPECT_FALSE(Exists(tree_ + "sub"));
}

}  // namespace
}  // namespace zelko
