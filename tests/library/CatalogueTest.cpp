/*
 * Tests how LoadCatalogue builds the category tree from the definition files and then appends the
 * own categories listed in owncats.dat. It also tests how AddOwnCategory and RemoveOwnCategory
 * edit that list and its folders under owncats. Each test writes files through the fixture's Put,
 * loads a Catalogue and compares it with Describe, which flattens each node into one string.
 * LastBuiltInIndex separates built-in nodes from own ones, and IsOwnCategory is checked against
 * it. Failure cases check the exception type and what is left on disk and in the catalogue.
 */
#include "library/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/library/LibraryFixture.h"

namespace zelko {
namespace {

namespace fs = std::filesystem;

// Adds helpers shared by the catalogue tests on top of the library fixture's folders and fake
// platform.
class CatalogueTest : public test::LibraryFixture {
 protected:
  // One entry per node: "name depth parent folder", the folder shortened to "E/..." below
  // ExeDataFolder and "O/..." below the own-category folder.
  std::vector<std::string> Describe(const Catalogue& catalogue) const {
    // Nodes and CategoryFolders are read as parallel arrays with one index, so their sizes must
    // match.
    EXPECT_EQ(catalogue.Nodes.size(), catalogue.CategoryFolders.size());
    std::vector<std::string> nodes;
    for (std::size_t i = 0; i < catalogue.Nodes.size(); ++i) {
      std::string folder = catalogue.CategoryFolders[i];
      // Cutting the prefixes keeps expectations free of the temporary folder's path, e.g. own +
      // "12/" becomes "O/12/".
      if (folder.starts_with(own)) {
        folder = "O/" + folder.substr(own.size());
      } else if (folder.starts_with(exe_data)) {
        folder = "E/" + folder.substr(exe_data.size());
      }
      const CategoryNode& node = catalogue.Nodes[i];
      // Depth counts from 0 at the top level, and Parent is an index into Nodes, -1 for top-level
      // nodes, as the expectations show.
      nodes.push_back(node.Name + " " + std::to_string(node.Depth) + " " +
                      std::to_string(node.Parent) + " " + folder);
    }
    return nodes;
  }

  // Loads into a fresh catalogue through the fake platform, so each call reads the files as they
  // are on disk now.
  Catalogue Load() {
    Catalogue catalogue;
    LoadCatalogue(platform, catalogue);
    return catalogue;
  }

  // Returns the own list as raw bytes, so tests can check line ends exactly.
  std::string OwnList() const { return test::TempFolder::Read(data + "owncats.dat"); }
};

using Lines = std::vector<std::string>;

// One parametrised case: the definition files to write into the data folder and the Describe lines
// expected after loading.
struct DefinitionCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  Lines expected;
};

class DefinitionFileTest : public CatalogueTest,
                           public testing::WithParamInterface<DefinitionCase> {};

TEST_P(DefinitionFileTest, BuildsTheTree) {
  // The files go into the data folder, yet the expected folders begin with E/, so folder parts
  // resolve below ExeDataFolder.
  for (const auto& [name, bytes] : GetParam().files) Put(data, name, bytes);
  const Catalogue catalogue = Load();
  EXPECT_EQ(Describe(catalogue), GetParam().expected) << GetParam().what;
  // Every node from definition files is built-in, so LastBuiltInIndex is the last index, e.g. 4 in
  // the five-line case.
  EXPECT_EQ(catalogue.LastBuiltInIndex, static_cast<int>(GetParam().expected.size()) - 1);
}

// In the first case "--[Kittens]small" follows Cats at index 2, so Kittens gets depth 2, parent 2
// and the folder cats/ plus small/, and misc\hearts comes out as misc/hearts/. "--[B]" right after
// "[A]" gives depth 1, not 2. An empty line still makes a node, with an empty name and folder.
// pics.def.bak matches no mask, while PICS.Zed.DEF does and sorts last.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionFileTest,
    testing::Values(
        DefinitionCase{
            "the five example lines",
            {{"pics.a.def",
              "[Animals]animals\r\n-[Dogs]dogs\r\n-[Cats]cats\r\n--[Kittens]small\r\n"
              "[Love]misc\\hearts\r\n"}},
            {"Animals 0 -1 E/animals/", "Dogs 1 0 E/animals/dogs/", "Cats 1 0 E/animals/cats/",
             "Kittens 2 2 E/animals/cats/small/", "Love 0 -1 E/misc/hearts/"}},
        DefinitionCase{"each file restarts at the top level",
                       {{"pics.a.def", "[Dogs]dogs\r\n"}, {"pics.b.def", "-[Puppies]puppies\r\n"}},
                       {"Dogs 0 -1 E/dogs/", "Puppies 0 -1 E/puppies/"}},
        DefinitionCase{"a jump of two levels makes a child",
                       {{"pics.a.def", "[A]a\r\n--[B]b\r\n---[C]c\r\n"}},
                       {"A 0 -1 E/a/", "B 1 0 E/a/b/", "C 2 1 E/a/b/c/"}},
        DefinitionCase{
            "fewer marks climb back up",
            {{"pics.a.def", "[A]a\r\n-[B]b\r\n--[C]c\r\n-[D]d\r\n[E]e\r\n"}},
            {"A 0 -1 E/a/", "B 1 0 E/a/b/", "C 2 1 E/a/b/c/", "D 1 0 E/a/d/", "E 0 -1 E/e/"}},
        DefinitionCase{"'-' inside name and folder part is no depth mark",
                       {{"pics.a.def", "[A-1]a-b\r\n-[-B-]c--d\r\n"}},
                       {"A-1 0 -1 E/a-b/", "-B- 1 0 E/a-b/c--d/"}},
        DefinitionCase{"folder part kept as it stands, blanks included",
                       {{"pics.a.def", "[A] a \r\n[B]x]y[z\r\n"}},
                       {"A 0 -1 E/ a /", "B 0 -1 E/x]y[z/"}},
        DefinitionCase{"empty lines and LF line ends",
                       {{"pics.a.def", "[A]a\n\n[B]b"}},
                       {"A 0 -1 E/a/", " 0 -1 E//", "B 0 -1 E/b/"}},
        DefinitionCase{"files read in case-insensitive name order, masks without case",
                       {{"pics.fullenhanced.def", "[C]c\r\n"},
                        {"pics.full.def", "[B]b\r\n"},
                        {"PICS.Zed.DEF", "[D]d\r\n"},
                        {"pics.1share.def", "[A]a\r\n"},
                        {"pics.def.bak", "[X]x\r\n"}},
                       {"A 0 -1 E/a/", "B 0 -1 E/b/", "C 0 -1 E/c/", "D 0 -1 E/d/"}}));

// Each list line is split at its first colon, so "12:a:b" names a:b in O/12/. A line without a
// colon becomes a name whose folder is owncats itself. Own nodes are top-level and follow the
// built-in ones.
TEST_F(CatalogueTest, OwnCategoriesFollowTheBuiltInOnes) {
  Put(data, "pics.a.def", "[A]a\r\n-[B]b\r\n");
  Put(data, "owncats.dat", "4711:Birthday\r\n12:a:b\r\nno colon\r\n");
  const Catalogue catalogue = Load();
  EXPECT_EQ(Describe(catalogue), (Lines{"A 0 -1 E/a/", "B 1 0 E/a/b/", "Birthday 0 -1 O/4711/",
                                        "a:b 0 -1 O/12/", "no colon 0 -1 O/"}));
  EXPECT_EQ(catalogue.LastBuiltInIndex, 1);
  // IsOwnCategory answers by index against LastBuiltInIndex: index 1 is the last built-in node,
  // index 2 the first own one.
  EXPECT_FALSE(IsOwnCategory(catalogue, 1));
  EXPECT_TRUE(IsOwnCategory(catalogue, 2));
}

// With no definition files LastBuiltInIndex is -1, so index 0 is already an own category.
TEST_F(CatalogueTest, WithoutDefinitionFilesOwnCategoriesStartAtZero) {
  Put(data, "owncats.dat", "1:X\r\n");
  const Catalogue catalogue = Load();
  EXPECT_EQ(catalogue.LastBuiltInIndex, -1);
  EXPECT_EQ(Describe(catalogue), (Lines{"X 0 -1 O/1/"}));
  EXPECT_TRUE(IsOwnCategory(catalogue, 0));
}

// Reading the second definition file throws std::system_error after the first file's nodes are
// already in the catalogue, and those nodes stay.
TEST_F(CatalogueTest, UnreadableFileLeavesWhatWasBuilt) {
  Put(data, "pics.a.def", "[A]a\r\n-[B]b\r\n");
  // Reading from address 0 of the process's own memory fails with an I/O error.
  fs::create_symlink("/proc/self/mem", data + "pics.b.def");
  // The own list exists, but X must not appear, which shows that loading stops at the failure
  // before reading it.
  Put(data, "owncats.dat", "1:X\r\n");
  Catalogue catalogue;
  EXPECT_THROW(LoadCatalogue(platform, catalogue), std::system_error);
  EXPECT_EQ(Describe(catalogue), (Lines{"A 0 -1 E/a/", "B 1 0 E/a/b/"}));
  EXPECT_EQ(catalogue.LastBuiltInIndex, 1);  // the built-in ones are no own categories
}

// AddOwnCategory appends a list line with a drawn number, makes that folder and appends a node. A
// last line without a line end gets one first.
TEST_F(CatalogueTest, AddOwnCategoryAppendsALineAndMakesTheFolder) {
  Put(data, "pics.a.def", "[A]a\r\n");
  Put(data, "owncats.dat", "1:X");  // no line end after the last line
  fs::create_directory(own + "1");
  Catalogue catalogue = Load();
  AddOwnCategory(platform, catalogue, "a:b");

  const Lines lines = Describe(catalogue);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "X 0 -1 O/1/");
  // The drawn number sits between "1:X\r\n" (5 bytes) and ":a:b\r\n" (6 bytes), so it is cut out
  // by those lengths and then checked against the whole list.
  const std::string number = OwnList().substr(5, OwnList().size() - 5 - 6);
  EXPECT_EQ(OwnList(), "1:X\r\n" + number + ":a:b\r\n");
  EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_LT(std::stol(number), 9999999);
  EXPECT_EQ(lines[2], "a:b 0 -1 O/" + number + "/");
  EXPECT_TRUE(fs::is_directory(own + number));
}

// The draw function is passed in: 5 is an existing folder and 6 an existing plain file, so both
// are rejected and 7 is used. draws.at throws if a fourth draw is asked for.
TEST_F(CatalogueTest, AddOwnCategoryDrawsAgainWhenTheFolderExists) {
  Put(data, "owncats.dat", "");
  fs::create_directory(own + "5");
  Put(own, "6", "a file, not a folder");
  std::vector<int> draws = {5, 6, 7};
  Catalogue catalogue;
  AddOwnCategory(platform, catalogue, "New", [&draws, i = 0]() mutable { return draws.at(i++); });
  EXPECT_EQ(OwnList(), "7:New\r\n");
  EXPECT_TRUE(fs::is_directory(own + "7"));
}

// A draw that always hits a taken number makes AddOwnCategory give up with std::system_error
// instead of looping, and the list keeps its one line.
TEST_F(CatalogueTest, AddOwnCategoryGivesUpWhenEveryNumberIsTaken) {
  Put(data, "owncats.dat", "5:Old\r\n");
  fs::create_directory(own + "5");
  Catalogue catalogue;
  EXPECT_THROW(AddOwnCategory(platform, catalogue, "New", [] { return 5; }), std::system_error);
  EXPECT_EQ(OwnList(), "5:Old\r\n");
}

TEST_F(CatalogueTest, AddOwnCategoryErrors) {
  Catalogue catalogue;
  // Without the list: the folder is made, then the list is missing.
  EXPECT_THROW(AddOwnCategory(platform, catalogue, "New", [] { return 42; }), std::system_error);
  // The folder is made before the list is opened, so a missing list leaves folder 42 behind and
  // creates no list.
  EXPECT_TRUE(fs::is_directory(own + "42"));
  EXPECT_FALSE(fs::exists(data + "owncats.dat"));

  // A line break in the name would make extra categories: nothing is made.
  Put(data, "owncats.dat", "");
  EXPECT_THROW(AddOwnCategory(platform, catalogue, "a\r\n1:b", [] { return 43; }),
               std::invalid_argument);
  // The name is rejected before any number is drawn into a folder, so 43 never appears.
  EXPECT_FALSE(fs::exists(own + "43"));

  // Without the owncats folder nothing is written.
  fs::remove_all(own);
  // With owncats removed the folder cannot be made, so the list stays empty.
  EXPECT_THROW(AddOwnCategory(platform, catalogue, "New", [] { return 44; }), std::system_error);
  EXPECT_EQ(OwnList(), "");
}

// Each test starts with three built-in categories at indices 0 to 2, pictures in folders 10, 20
// and 30, and one in favorites, so a removal that touches the wrong folder shows.
class RemoveOwnCategoryTest : public CatalogueTest {
 protected:
  RemoveOwnCategoryTest() {
    Put(data, "pics.a.def", "[A]a\r\n[B]b\r\n[C]c\r\n");
    for (const char* folder : {"10", "20", "30"}) Put(own + folder + "/", "p.gif", "GIF");
    Put(data + "favorites/", "f.gif", "GIF");
  }
  bool Kept(const std::string& file) const { return fs::exists(file); }
};

// Three built-ins come first, so index 4 is the second own category: 20:Y and its folder go, and Z
// moves up to index 4.
TEST_F(RemoveOwnCategoryTest, RemovesTheLineAndTheFolderAndShiftsTheRest) {
  Put(data, "owncats.dat", "10:X\r\n20:Y\r\n30:Z\r\n");
  Catalogue catalogue = Load();
  RemoveOwnCategory(platform, catalogue, 4);
  EXPECT_EQ(OwnList(), "10:X\r\n30:Z\r\n");
  EXPECT_FALSE(Kept(own + "20"));
  EXPECT_TRUE(Kept(own + "10/p.gif"));
  EXPECT_TRUE(Kept(own + "30/p.gif"));
  EXPECT_EQ(Describe(catalogue),
            (Lines{"A 0 -1 E/a/", "B 0 -1 E/b/", "C 0 -1 E/c/", "X 0 -1 O/10/", "Z 0 -1 O/30/"}));
}

// Folder 99 does not exist, yet its list line is still dropped without an error.
TEST_F(RemoveOwnCategoryTest, MissingFolderStillRemovesTheLine) {
  Put(data, "owncats.dat", "10:X\r\n99:Gone\r\n");
  Catalogue catalogue = Load();
  RemoveOwnCategory(platform, catalogue, 4);
  EXPECT_EQ(OwnList(), "10:X\r\n");
}

// Each middle line's folder part is missing, empty, not only digits or points outside owncats.
// Removing it drops just the list line, and no folder under owncats or favorites may be deleted.
TEST_F(RemoveOwnCategoryTest, LinesWithoutAPlainNumberDeleteNoFolder) {
  for (const std::string line :
       {"no colon", ":Empty", "..:Up", "../favorites:Escape", "10/..:Parent", " 10:Blank",
        "/tmp:Absolute", "10\\..:Backslash"}) {
    Put(data, "owncats.dat", "10:X\r\n" + line + "\r\n30:Z\r\n");
    Catalogue catalogue = Load();
    RemoveOwnCategory(platform, catalogue, 4);
    EXPECT_EQ(OwnList(), "10:X\r\n30:Z\r\n") << line;
    for (const std::string& file :
         {own + "10/p.gif", own + "20/p.gif", own + "30/p.gif", data + "favorites/f.gif"}) {
      EXPECT_TRUE(Kept(file)) << line << ": " << file;
    }
  }
}

// -1 and 4 lie outside the four nodes and 2 is a built-in one, so each throws std::out_of_range
// and the list and folder stay as they were.
TEST_F(RemoveOwnCategoryTest, IndexOutsideTheListChangesNothing) {
  Put(data, "owncats.dat", "10:X\r\n");
  Catalogue catalogue = Load();
  for (const int index : {-1, 2, 4}) {
    EXPECT_THROW(RemoveOwnCategory(platform, catalogue, index), std::out_of_range) << index;
  }
  EXPECT_EQ(OwnList(), "10:X\r\n");
  EXPECT_TRUE(Kept(own + "10/p.gif"));
}

}  // namespace
}  // namespace zelko
