/*
 * Checks where the program finds its folders and data files. GetDataFolder joins the per-user base
 * folder, the maker folder "Quendel" and the program name, falling back to FakePlatform's program
 * folder. FindDataFile, CreateDataFolder, MigrateDefaultFiles and RemoveDataFolder run on a
 * temporary program folder and per-user folder provided by the fixture. FolderExists accepts
 * folders only.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/MyTricks.h"
#include "library/ProgramFolders.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/ProgramAndDataFolders.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

// The base folder's trailing slash is optional, and an empty name yields the maker folder alone.
// Without a base folder, or with an empty one, the fake's /opt/zelko/ stands in. Example:
// "/home/u/.local/share" with "Zelko" gives "/home/u/.local/share/Quendel/Zelko/".
TEST(GetDataFolderTest, LocalFolderOrProgramFolderFallback) {
  struct Case {
    std::optional<std::string> local;
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"/home/u/.local/share/", "Zelko", "/home/u/.local/share/Quendel/Zelko/"},
      {"/home/u/.local/share", "Zelko", "/home/u/.local/share/Quendel/Zelko/"},
      {"/home/u/.local/share/", "", "/home/u/.local/share/Quendel/"},
      {std::nullopt, "Zelko", "/opt/zelko/Zelko/"},
      {std::nullopt, "", "/opt/zelko/"},
      {"", "Zelko", "/opt/zelko/Zelko/"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.local_app_data = c.local;
    EXPECT_EQ(GetDataFolder(platform, c.name), c.expected) << c.local.value_or("(none)");
  }
}

// Only the folder part of the program path counts. A bare name with no slash resolves to "./", and
// "/Zelko" to "/".
TEST(ProgramFoldersTest, DerivedFromTheProgramPathWhateverItsName) {
  const ProgramFolders folders = ProgramFoldersOf("/usr/lib/product/AnyName");
  EXPECT_EQ(folders.ExeFolder, "/usr/lib/product/");
  EXPECT_EQ(folders.ExeDataFolder, "/usr/lib/product/ZelkoData/");
  EXPECT_EQ(folders.TemplateFolder, "/usr/lib/product/ZelkoData/data/");
  EXPECT_EQ(ProgramFoldersOf("/Zelko").ExeFolder, "/");
  EXPECT_EQ(ProgramFoldersOf("Zelko").ExeFolder, "./");
  FakePlatform platform;
  EXPECT_EQ(ProgramFolder(platform), "/opt/zelko/");
}

// A program folder and a per-user base folder inside one temporary folder.
class DataFolderTest : public test::ProgramAndDataFolders {
 protected:
  // Only the program folder is made here; each test decides whether the data folder exists.
  void SetUp() override {
    ProgramAndDataFolders::SetUp();
    fs::create_directories(program_);
  }
  std::string InProgram(const std::string& file, const std::string& bytes) {
    return temp_.Write("program/" + file, bytes);
  }
  std::string InData(const std::string& file, const std::string& bytes) {
    return temp_.Write("share/Quendel/Zelko/" + file, bytes);
  }
  bool Exists(const std::string& path) { return fs::exists(path); }
};

// The lookup order is traced step by step. The program copy is found without regard to case while
// the data folder has none. A data copy of any case then wins. Among data copies, the exact
// spelling beats a case-only match.
TEST_F(DataFolderTest, FindDataFilePrefersDataFolderAndMatchesWithoutCase) {
  InProgram("Zelko.ini", "program");
  EXPECT_EQ(FindDataFile(platform_, "Zelko", "zelko.ini"), program_ + "Zelko.ini");
  InData("ZELKO.INI", "data");
  EXPECT_EQ(FindDataFile(platform_, "Zelko", "zelko.ini"), data_ + "ZELKO.INI");
  InData("zelko.ini", "data, exact spelling");
  EXPECT_EQ(FindDataFile(platform_, "Zelko", "zelko.ini"), data_ + "zelko.ini");

  // Paths below a subfolder are matched without case as well.
  InProgram("ZelkoData/OwnCats.dat", "");
  EXPECT_EQ(FindDataFile(platform_, "Zelko", "ZelkoData/owncats.dat"),
            program_ + "ZelkoData/OwnCats.dat");
  // Neither copy: the data folder's path as given. A folder of that name is no file.
  fs::create_directories(data_ + "Zelko.def");
  // A folder with the file's name does not count as a copy. The result is then the data-folder
  // path in the spelling asked for.
  EXPECT_EQ(FindDataFile(platform_, "Zelko", "Zelko.def"), data_ + "Zelko.def");
  EXPECT_EQ(FindDataFile(platform_, "Zelko", "Missing.txt"), data_ + "Missing.txt");
}

TEST_F(DataFolderTest, CreateDataFolderMakesMissingLevelsAndReportsFailure) {
  // Missing levels, the maker folder included, are created. A folder that already exists is
  // success.
  EXPECT_TRUE(CreateDataFolder(platform_, "Zelko"));
  EXPECT_TRUE(FolderExists(data_));
  EXPECT_TRUE(CreateDataFolder(platform_, "Zelko"));  // already there

  // A plain file where the folder should be makes the creation fail, and nothing replaces it.
  temp_.Write("share/Quendel/Blocked", "a file where the folder should be");
  EXPECT_FALSE(CreateDataFolder(platform_, "Blocked"));
  EXPECT_FALSE(FolderExists(temp_.Path() + "share/Quendel/Blocked"));

  // Without a per-user folder, the fallback lies in the program folder.
  platform_.local_app_data.reset();
  // After the reset, the data folder falls back to the program folder plus the name.
  EXPECT_TRUE(CreateDataFolder(platform_, "Zelko"));
  EXPECT_TRUE(FolderExists(program_ + "Zelko"));
}

// A data copy in any case blocks the copy: ZELKO.CHO keeps Zelko.cho out. Entries missing from the
// program folder, and entries whose data subfolder is absent, are skipped without making the
// result false.
TEST_F(DataFolderTest, MigrateDefaultFilesCopiesOnlyWhatTheDataFolderLacks) {
  InProgram("Zelko.ini", "default settings");
  InProgram("zelko.maildef.ini", "new definitions");
  InProgram("ZelkoData/owncats.dat", "cats");
  InProgram("Zelko.cho", "marker");
  fs::create_directories(data_);
  InData("zelko.maildef.ini", "the user's definitions");
  InData("ZELKO.CHO", "the user's marker");

  EXPECT_TRUE(MigrateDefaultFiles(
      platform_, "Zelko",
      {"zelko.ini", "zelko.maildef.ini", "Zelko.cho", "missing.txt", "ZelkoData/owncats.dat"}));
  // The copy takes the entry's spelling, the program's canonical one.
  EXPECT_EQ(test::TempFolder::Read(data_ + "zelko.ini"), "default settings");
  EXPECT_EQ(test::TempFolder::Read(data_ + "zelko.maildef.ini"), "the user's definitions");
  EXPECT_FALSE(Exists(data_ + "Zelko.cho"));
  EXPECT_FALSE(Exists(data_ + "missing.txt"));
  EXPECT_FALSE(Exists(data_ + "ZelkoData"));  // the subfolder is not created here

  fs::create_directories(data_ + "ZelkoData");
  EXPECT_TRUE(MigrateDefaultFiles(platform_, "Zelko", {"ZelkoData/owncats.dat"}));
  EXPECT_EQ(test::TempFolder::Read(data_ + "ZelkoData/owncats.dat"), "cats");
  // Nothing but the copies: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 4);
}

TEST_F(DataFolderTest, MigrateDefaultFilesReportsTheFolderCreation) {
  InProgram("Zelko.ini", "default settings");
  // A file in place of the maker folder is the case that yields false.
  temp_.Write("share/Quendel", "a file where the maker folder should be");
  EXPECT_FALSE(MigrateDefaultFiles(platform_, "Zelko", {"Zelko.ini"}));
}

// Only the program's own folder goes; the shared maker folder stays. Removing it again must not
// complain.
TEST_F(DataFolderTest, RemoveDataFolderKeepsTheMakerFolder) {
  InData("ZelkoData/favorites/a.gif", "a");
  RemoveDataFolder(platform_, "Zelko");
  EXPECT_FALSE(Exists(data_));
  EXPECT_TRUE(FolderExists(temp_.Path() + "share/Quendel/"));
  RemoveDataFolder(platform_, "Zelko");  // nothing left to remove: no complaint
}

// Checks FolderExists. The trailing slash is optional and a link to a folder counts, while a file,
// a missing path and the empty string do not.
TEST(FolderExistsTest, FoldersWithOrWithoutSlashOnly) {
  test::TempFolder temp;
  const std::string file = temp.Write("file", "x");
  fs::create_directory_symlink(temp.Path(), temp.Path() + "link");
  EXPECT_TRUE(FolderExists(temp.Path()));
  EXPECT_TRUE(FolderExists(temp.Path().substr(0, temp.Path().size() - 1)));
  EXPECT_TRUE(FolderExists(temp.Path() + "link/"));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_FALSE(FolderExists(temp.Path() + "missing/"));
  EXPECT_FALSE(FolderExists(""));
}

}  // namespace
}  // namespace zelko
