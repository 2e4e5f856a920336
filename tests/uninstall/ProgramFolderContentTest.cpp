/*
 * Checks the two folder tests the uninstaller relies on. ListSubfolders names the direct
 * subfolders of a path. IsProgramFolder accepts a folder only when it holds a plain file Zelko and
 * a real folder ZelkoData. Each test builds its layout in a temporary folder, with links pointing
 * into a second one, so that links, hidden entries and missing paths can all be checked.
 */
#include "uninstall/ProgramFolderContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Files, the dot folder and the link to a folder outside are all left out, while the empty folder
// still counts.
TEST(ListSubfoldersTest, ListsVisibleFoldersOnly) {
  test::TempFolder tmp;
  const test::TempFolder outside;
  tmp.Write("ZelkoData/base.dat", "x");
  tmp.Write("language/readme", "x");
  tmp.Write(".hidden/secret", "x");
  tmp.Write("Zelko", "program");
  tmp.Write("file.with.dots", "x");
  fs::create_directory(tmp.Path() + "empty");
  fs::create_directory_symlink(outside.Path(), tmp.Path() + "linked");

  EXPECT_THAT(ListSubfolders(tmp.Path()), UnorderedElementsAre("ZelkoData", "language", "empty"));
}

// A path that does not exist gives an empty list rather than an error.
TEST(ListSubfoldersTest, MissingFolderGivesNothing) {
  test::TempFolder tmp;
  EXPECT_THAT(ListSubfolders(tmp.Path() + "missing/"), IsEmpty());
}

// Which layouts count as a Zelko program folder; the uninstaller deletes nothing elsewhere.
struct ProgramFolderCase {
  const char* description;
  bool program_file;  // "Zelko" as a plain file
  bool data_folder;   // "ZelkoData" as a real folder
  const char* link;   // one of the two as a link instead, or nullptr
  bool expected;
};

class IsProgramFolderTest : public ::testing::TestWithParam<ProgramFolderCase> {};

TEST_P(IsProgramFolderTest, RecognisesTheLayout) {
  const ProgramFolderCase& c = GetParam();
  test::TempFolder tmp;
  const test::TempFolder outside;
  // The outside folder holds a complete layout, so a link to either entry points at a real file or
  // folder and still must not count.
  outside.Write("ZelkoData/base.dat", "x");
  outside.Write("Zelko", "program");
  // An uninstall file is present in every case, as in an installed folder; the cases vary only the
  // other two entries.
  tmp.Write("uninstall", "program");
  if (c.program_file) tmp.Write("Zelko", "program");
  if (c.data_folder) fs::create_directory(tmp.Path() + "ZelkoData");
  if (c.link) fs::create_symlink(outside.Path() + c.link, tmp.Path() + c.link);

  EXPECT_EQ(IsProgramFolder(tmp.Path()), c.expected) << c.description;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, IsProgramFolderTest,
    ::testing::Values(ProgramFolderCase{"program and data folder", true, true, nullptr, true},
                      ProgramFolderCase{"no program file", false, true, nullptr, false},
                      ProgramFolderCase{"no data folder", true, false, nullptr, false},
                      ProgramFolderCase{"data folder is a link", true, false, "ZelkoData", false},
                      ProgramFolderCase{"program file is a link", false, true, "Zelko", false},
                      ProgramFolderCase{"neither", false, false, nullptr, false}));

// Zelko as a folder instead of a file is rejected, even next to a real ZelkoData.
TEST(IsProgramFolderTest, ProgramNameIsAFileNotAFolder) {
  test::TempFolder tmp;
  fs::create_directory(tmp.Path() + "Zelko");
  fs::create_directory(tmp.Path() + "ZelkoData");
  EXPECT_FALSE(IsProgramFolder(tmp.Path()));
}

}  // namespace
}  // namespace zelko
