/*
 * Tests the file-copy helpers on a scratch folder, checking contents, inode numbers and the
 * folder's entry count. CopyFileByStream replaces a target with the source's bytes without leaving
 * temporary files. It keeps a regular file that already holds those bytes, and returns without
 * throwing and without changing anything when the source or target is unusable. CopyFileIfMissing
 * only creates a file that is absent, and StagedFile makes nothing visible unless committed.
 */
#include "library/FileCopy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

std::size_t EntryCount(const std::string& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(CopyFileByStreamTest, ReplacesTheTargetWithExactlyTheSourceBytes) {
  test::TempFolder temp;
  // Eleven bytes holding a NUL, a CR LF, 0x1a and 0xff, which a text-mode copy or a copy that
  // stops at NUL would alter.
  const std::string bytes("GIF89a\0\r\n\x1a\xff", 11);
  const std::string source = temp.Write("source.gif", bytes);
  // The target is longer than the source, so the copy must also cut it short.
  const std::string target = temp.Write("target.gif", std::string(5000, 'x'));
  CopyFileByStream(source, target);
  EXPECT_EQ(test::TempFolder::Read(target), bytes);
  EXPECT_EQ(EntryCount(temp.Path()), 2u);  // no temporary file left
  // A target that does not exist yet is created.
  CopyFileByStream(source, temp.Path() + "new.gif");
  EXPECT_EQ(test::TempFolder::Read(temp.Path() + "new.gif"), bytes);
}

TEST(CopyFileByStreamTest, KeepsATargetThatHoldsTheSameBytesAlready) {
  test::TempFolder temp;
  const std::string bytes(200000, 'a');  // more than one read buffer
  std::string last_differs = bytes;
  // Only the final byte differs, so the comparison must run across buffers to the very end.
  last_differs.back() = 'b';
  const std::string source = temp.Write("source.def", bytes);
  const std::string same = temp.Write("same.def", bytes);
  const std::string other = temp.Write("other.def", last_differs);
  fs::create_symlink(same, temp.Path() + "link.def");
  // lstat reads the link itself, not what it points to; a changed inode shows the file was
  // replaced rather than kept.
  const auto inode = [](const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_ino;
  };
  const auto same_inode = inode(same);
  const auto other_inode = inode(other);

  CopyFileByStream(source, same);
  CopyFileByStream(source, other);
  // The link points at a file with identical bytes, yet it is still replaced by a regular file.
  CopyFileByStream(source, temp.Path() + "link.def");

  EXPECT_EQ(inode(same), same_inode);  // not rewritten
  EXPECT_NE(inode(other), other_inode);
  EXPECT_EQ(test::TempFolder::Read(other), bytes);
  EXPECT_FALSE(fs::is_symlink(temp.Path() + "link.def"));  // a link is replaced as before
  EXPECT_EQ(test::TempFolder::Read(temp.Path() + "link.def"), bytes);
}

TEST(CopyFileByStreamTest, FailuresLeaveEverythingAsItWas) {
  test::TempFolder temp;
  const std::string source = temp.Write("source.gif", "source");
  const std::string target = temp.Write("target.gif", "old");
  fs::create_symlink(source, temp.Path() + "alias.gif");
  ASSERT_EQ(::mkfifo((temp.Path() + "pipe").c_str(), 0600), 0);

  // None of these sources gives the copy anything to read, so the target keeps its old content and
  // no exception escapes.
  CopyFileByStream(temp.Path() + "missing.gif", target);
  CopyFileByStream(temp.Path() + "pipe", target);  // must neither block nor copy
  CopyFileByStream(temp.Path(), target);           // a folder is no source
  EXPECT_EQ(test::TempFolder::Read(target), "old");

  // A target in a missing folder fails without creating the folder.
  CopyFileByStream(source, temp.Path() + "missing/target.gif");
  EXPECT_FALSE(fs::exists(temp.Path() + "missing"));

  // Copying a file onto itself, directly or through a link to it, leaves both the file and the
  // link as they were.
  CopyFileByStream(source, source);
  CopyFileByStream(temp.Path() + "alias.gif", source);
  EXPECT_EQ(test::TempFolder::Read(source), "source");
  EXPECT_TRUE(fs::is_symlink(temp.Path() + "alias.gif"));

  fs::create_directory(temp.Path() + "folder.gif");
  // A folder in the target's place stays a folder.
  CopyFileByStream(source, temp.Path() + "folder.gif");
  EXPECT_TRUE(fs::is_directory(temp.Path() + "folder.gif"));
  // The five entries are source, target, alias, pipe and folder.gif.
  EXPECT_EQ(EntryCount(temp.Path()), 5u);  // no temporary file left
}

TEST(CopyFileIfMissingTest, NeverReplacesAnything) {
  test::TempFolder temp;
  const std::string source = temp.Write("source", "new");
  const std::string target = temp.Write("target", "user's own");
  fs::create_symlink(temp.Path() + "nowhere", temp.Path() + "dangling");
  EXPECT_FALSE(CopyFileIfMissing(source, target));
  // A dangling link counts as present and is not followed to create the file it names.
  EXPECT_FALSE(CopyFileIfMissing(source, temp.Path() + "dangling"));
  EXPECT_EQ(test::TempFolder::Read(target), "user's own");
  EXPECT_FALSE(fs::exists(temp.Path() + "nowhere"));
  EXPECT_TRUE(CopyFileIfMissing(source, temp.Path() + "fresh"));
  EXPECT_EQ(test::TempFolder::Read(temp.Path() + "fresh"), "new");
  // The four entries are source, target, dangling and fresh, and no file named nowhere appeared.
  EXPECT_EQ(EntryCount(temp.Path()), 4u);
}

TEST(StagedFileTest, NothingAppearsUnlessCommitted) {
  test::TempFolder temp;
  {
    // Leaving the scope without committing discards the written text.
    StagedFile file(temp.Path() + "target");
    file.Write("half");
  }
  EXPECT_EQ(EntryCount(temp.Path()), 0u);
  // The constructor itself throws for a missing folder, before any Write.
  EXPECT_THROW(StagedFile(temp.Path() + "missing/target"), std::system_error);
}

}  // namespace
}  // namespace zelko
