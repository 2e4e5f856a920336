/*
 * Checks WriteFileAtomically. The new bytes must replace the old ones exactly, with no other file
 * left in the folder. A write that cannot be carried out must throw std::system_error and leave
 * the old content in place.
 */
#include "app/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

TEST(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
  test::TempFolder folder;
  const std::string file = folder.Write("a.txt", "old content that is longer");
  // The length-taking string constructor keeps the embedded NUL, so all nine bytes must arrive.
  // The new content is shorter than the old, so any leftover tail of the old file would show.
  WriteFileAtomically(file, std::string("new\0bytes", 9));
  EXPECT_EQ(test::TempFolder::Read(file), std::string("new\0bytes", 9));
  // Exactly one entry means the write left no temporary or backup file next to the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(AtomicFileTest, FailureKeepsOldContent) {
  // Root ignores the permission bits, so the folder below would not block the write.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  test::TempFolder folder;
  const std::string file = folder.Write("sub/a.txt", "old");
  // Read and execute without write: the existing file stays readable, but nothing can be created
  // or renamed in the folder.
  std::filesystem::permissions(folder.Path() + "sub", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  EXPECT_THROW(WriteFileAtomically(file, "new"), std::system_error);
  EXPECT_EQ(test::TempFolder::Read(file), "old");
}

// A missing parent folder is not created on the caller's behalf.
TEST(AtomicFileTest, MissingFolderThrows) {
  test::TempFolder folder;
  EXPECT_THROW(WriteFileAtomically(folder.Path() + "missing/a.txt", "x"), std::system_error);
}

}  // namespace
}  // namespace zelko
