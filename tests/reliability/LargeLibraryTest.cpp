// A large library: a category of 20,000 pictures and 1,000 own categories are listed, paged,
// added to and removed from like small ones, with nothing lost or mixed up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/PicturePages.h"
#include "tests/reliability/ProductFixture.h"

namespace zelko {
namespace {

// Far larger than the fixture's own content; the picture count is also the number of links the
// page must hold.
constexpr int kPictures = 20000;
constexpr int kOwnCategories = 1000;

using LargeLibrary = test::ProductFixture;

TEST_F(LargeLibrary, CategoryOfTwentyThousandPicturesIsPagedWhole) {
  const std::string folder = zelko_data + "owncats/7/";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kPictures; ++i) {
    // Each temporary stream creates an empty file and closes it at once; even numbers end in
    // ".gif" and odd ones in ".PNG", so the full count below holds only when both extensions are
    // listed.
    std::ofstream(folder + "picture " + std::to_string(i) + (i % 2 == 0 ? ".gif" : ".PNG"));
  }
  const std::vector<std::string> pictures = ListPictures(platform, folder);
  ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kPictures));

  WriteCategoryPage(platform, folder, "title");
  const std::string page = Read(PageFile(platform));
  std::size_t links = 0;
  // Searching again from one past each match counts every link opening once.
  for (std::size_t at = page.find("<a href=\""); at != std::string::npos;
       at = page.find("<a href=\"", at + 1)) {
    ++links;
  }
  EXPECT_EQ(links, static_cast<std::size_t>(kPictures));
  // A page cut short would lack this closing.
  EXPECT_TRUE(page.ends_with("</p>\r\n</body></html>\r\n"));
}

TEST_F(LargeLibrary, ThousandOwnCategoriesKeepTheirOrderThroughRemovalAndAddition) {
  std::string list;
  std::vector<std::string> names;
  for (int i = 0; i < kOwnCategories; ++i) {
    names.push_back("Category " + std::to_string(i));
    list += std::to_string(i) + ":" + names.back() + "\r\n";
    std::filesystem::create_directories(zelko_data + "owncats/" + std::to_string(i));
    std::ofstream(zelko_data + "owncats/" + std::to_string(i) + "/p.gif") << i;
  }
  PutData("ZelkoData/owncats.dat", list);

  Catalogue catalogue;
  LoadCatalogue(platform, catalogue);
  ASSERT_EQ(catalogue.Nodes.size(), 2u + kOwnCategories);
  // The node of own category 500, halfway through the list; its folder owncats/500 must go while
  // owncats/501 keeps its picture.
  const int middle = catalogue.LastBuiltInIndex + 1 + kOwnCategories / 2;
  RemoveOwnCategory(platform, catalogue, middle);
  names.erase(names.begin() + kOwnCategories / 2);
  // The lambda supplies the folder number for the new category, so its folder is owncats/5000/.
  AddOwnCategory(platform, catalogue, "Latest", [] { return 5000; });
  names.push_back("Latest");

  std::vector<std::string> loaded;
  // Own categories follow the built-in nodes, so only those are compared with the expected names.
  for (std::size_t i = catalogue.LastBuiltInIndex + 1; i < catalogue.Nodes.size(); ++i) {
    loaded.push_back(catalogue.Nodes[i].Name);
  }
  EXPECT_THAT(loaded, testing::ElementsAreArray(names));
  EXPECT_FALSE(std::filesystem::exists(zelko_data + "owncats/500"));
  EXPECT_EQ(Read(zelko_data + "owncats/501/p.gif"), "501");
  EXPECT_EQ(catalogue.CategoryFolders.back(), zelko_data + "owncats/5000/");
}

}  // namespace
}  // namespace zelko
