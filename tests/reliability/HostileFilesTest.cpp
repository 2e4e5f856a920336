// Files the user's desktop can put in the program's way: picture, folder and category names
// with quotes, "<", "#", "%", blanks, line ends and bytes that are no UTF-8; symbolic links in
// the own-category and favourites folders; a pipe or a device where a file should be.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "app/MyTricks.h"
#include "library/FileCopy.h"
#include "library/LibraryEditing.h"
#include "library/PicturePages.h"
#include "localisation/LanguageNumber.h"
#include "settings/MailDefListUpdate.h"
#include "settings/Settings.h"
#include "tests/app/ChildProcess.h"
#include "tests/reliability/ProductFixture.h"

namespace zelko {
namespace {

using testing::ElementsAreArray;

const std::vector<std::string> kHostileNames = {
    "a b.gif", "q\"uo'te.gif", "<b>bold.png", "#1 hash.jpg", "100% %41.gif", "line\nend.gif",
    "cr\rhere.gif", "\xFF\xFE latin.gif", "\xC3\xBC utf8.gif", "x\" onerror=\"y.gif",
    // As long as a name can be.
    std::string(251, 'l') + ".gif"};
const std::vector<std::string> kHostileCategoryNames = {
    "My \"best\" <pics>", "#1 & 100%", "\xE4\xF6\xFC latin", "\xC3\xA4 utf8", " blanks ", "a:b"};

class HostileFiles : public test::ProductFixture {
 protected:
  std::vector<std::string> OwnNames() {
    Catalogue catalogue;
    LoadCatalogue(platform, catalogue);
    std::vector<std::string> names;
    for (std::size_t i = catalogue.LastBuiltInIndex + 1; i < catalogue.Nodes.size(); ++i) {
      names.push_back(catalogue.Nodes[i].Name);
    }
    return names;
  }

  // Every link of the page, as the path it leads to.
  std::vector<std::string> PageTargets() {
    const std::string page = Read(PageFile(platform));
    std::vector<std::string> targets;
    for (std::size_t at = page.find("<a href=\""); at != std::string::npos;
         at = page.find("<a href=\"", at + 1)) {
      const std::size_t start = at + 9;
      targets.push_back(LocalPathFromUrl(page.substr(start, page.find('"', start) - start)));
    }
    return targets;
  }
};

TEST_F(HostileFiles, CategoryNamesAreKeptByteForByteAndLineEndsRefused) {
  for (const std::string& name : kHostileCategoryNames) {
    Catalogue catalogue;
    AddOwnCategory(platform, catalogue, name);
  }
  EXPECT_THAT(OwnNames(), ElementsAreArray(kHostileCategoryNames));

  const std::string list = Read(zelko_data + "owncats.dat");
  for (const char* name : {"two\nlines", "two\rlines", "end\r\n"}) {
    Catalogue catalogue;
    EXPECT_THROW(AddOwnCategory(platform, catalogue, name), std::invalid_argument);
  }
  EXPECT_EQ(Read(zelko_data + "owncats.dat"), list);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(zelko_data + "owncats"), {}),
            static_cast<long>(kHostileCategoryNames.size()));
}

TEST_F(HostileFiles, PicturesOfAnyNameAreListedLinkedCopiedAndImported) {
  Catalogue catalogue;
  AddOwnCategory(platform, catalogue, kHostileCategoryNames[0], [] { return 42; });
  const std::string folder = catalogue.CategoryFolders.back();
  for (const std::string& name : kHostileNames) PutData(folder.substr(data.size()) + name, name);

  // The page links every picture to exactly its own file.
  std::vector<std::string> sorted = ListPictures(platform, folder);
  EXPECT_EQ(sorted.size(), kHostileNames.size());
  WriteCategoryPage(platform, folder, "title");
  const std::vector<std::string> targets = PageTargets();
  ASSERT_EQ(targets.size(), kHostileNames.size());
  for (const std::string& target : targets) {
    EXPECT_EQ(Read(target), target.substr(folder.size())) << target;
  }

  // Favourites take each one under its name, as the favourites mode copies it.
  const std::string favourites = FavouritesFolder(platform);
  for (const std::string& target : targets) {
    CopyFileByStream(target, favourites + target.substr(target.rfind('/') + 1));
  }
  EXPECT_THAT(ListPictures(platform, favourites), ElementsAreArray(sorted));

  // An import cleans the names; a name with nothing left of it is skipped.
  std::vector<std::string> chosen = targets;
  chosen.push_back(PutData("imports/\"<#%>\xFF", "nameless"));
  ImportPictures(
      chosen, folder, [](int) {}, [] {});
  EXPECT_EQ(Read(folder + "bbold.png"), "<b>bold.png");
  EXPECT_EQ(Read(folder + "lineend.gif"), "line\nend.gif");
  // Every name but the longest (clean already) gained its cleaned twin.
  EXPECT_EQ(ListPictures(platform, folder).size(), 2 * kHostileNames.size() - 1);
}

TEST_F(HostileFiles, DataFolderWithAnyNameWorks) {
  platform.local_app_data = temp.Path() + "my \"data\" <#1> 100% \xFF\n/";
  PrepareDataFolder(platform);
  InstallLanguageAtStart(platform);
  Catalogue catalogue;
  LoadCatalogue(platform, catalogue);
  ASSERT_EQ(catalogue.Nodes.size(), 2u);
  AddOwnCategory(platform, catalogue, "Mine");
  WriteCategoryPage(platform, catalogue.CategoryFolders[1], "title");
  EXPECT_EQ(PageTargets().size(), 2u);
  EXPECT_EQ(LocalPathFromUrl(FileUrl(PageFile(platform))), PageFile(platform));
  EXPECT_EQ(ReadLanguageNumber(platform), 0);
}

// Links that an own-category folder may hold: to a picture, to a folder, to nothing, to
// itself, to its parent. Removing the category removes the links and never what they lead to.
TEST_F(HostileFiles, RemovingAnOwnCategoryRemovesLinksNeverTheirTargets) {
  const std::string outside = temp.Path() + "outside/";
  temp.Write("outside/keep.gif", "keep");
  temp.Write("outside/folder/deep.gif", "deep");
  PutData("ZelkoData/owncats.dat", "12:Links\r\n34:Linked folder\r\n56:Other\r\n");
  PutData("ZelkoData/owncats/12/own.gif", "own");
  PutData("ZelkoData/owncats/56/other.gif", "other");
  const std::string own = zelko_data + "owncats/";
  std::filesystem::create_symlink(outside + "keep.gif", own + "12/picture.gif");
  std::filesystem::create_directory_symlink(outside + "folder", own + "12/folder");
  std::filesystem::create_symlink(outside + "missing.gif", own + "12/dangling.gif");
  std::filesystem::create_symlink("loop", own + "12/loop");
  std::filesystem::create_directory_symlink("..", own + "12/up");
  std::filesystem::create_directory_symlink(outside, own + "34");

  // The listing takes the link to a picture and passes over the others.
  EXPECT_THAT(ListPictures(platform, own + "12/"), ElementsAreArray({"own.gif", "picture.gif"}));

  Catalogue catalogue;
  LoadCatalogue(platform, catalogue);
  RemoveOwnCategory(platform, catalogue, catalogue.LastBuiltInIndex + 1);
  RemoveOwnCategory(platform, catalogue, catalogue.LastBuiltInIndex + 1);
  EXPECT_THAT(OwnNames(), ElementsAreArray({"Other"}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(own + "12")));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(own + "34")));
  EXPECT_EQ(Read(outside + "keep.gif"), "keep");
  EXPECT_EQ(Read(outside + "folder/deep.gif"), "deep");
  EXPECT_EQ(Read(own + "56/other.gif"), "other");
}

// A favourite that is a link to a picture elsewhere: a copy under its name replaces the link,
// and the picture it led to stays as it was.
TEST_F(HostileFiles, CopyOntoAFavouriteLinkReplacesTheLinkNotItsTarget) {
  const std::string favourites = FavouritesFolder(platform);
  const std::string elsewhere = temp.Write("pictures/wave.gif", "my own wave");
  std::filesystem::create_symlink(elsewhere, favourites + "wave.gif");
  EXPECT_THAT(ListPictures(platform, favourites), ElementsAreArray({"wave.gif"}));

  CopyFileByStream(program + "ZelkoData/smilies/happy/wave.gif", favourites + "wave.gif");
  EXPECT_FALSE(std::filesystem::is_symlink(favourites + "wave.gif"));
  EXPECT_EQ(Read(favourites + "wave.gif"), "GIF89a wave");
  EXPECT_EQ(Read(elsewhere), "my own wave");

  std::filesystem::create_symlink(elsewhere, favourites + "grin.png");
  ImportPictures(
      {program + "ZelkoData/smilies/happy/grin.png"}, favourites, [](int) {}, [] {});
  EXPECT_EQ(Read(favourites + "grin.png"), "PNG grin");
  EXPECT_EQ(Read(elsewhere), "my own wave");
}

// A pipe, a device or an endless file in place of the program's files: every reader returns
// promptly (a child that hangs is ended by an alarm), reads nothing harmful, and nothing is
// written over them.
TEST_F(HostileFiles, PipesAndDevicesInPlaceOfFilesNeitherHangNorFlood) {
  const std::string settings = data + kSettingsFileName;
  std::filesystem::remove(settings);
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  std::filesystem::remove(zelko_data + "owncats.dat");
  ASSERT_EQ(::mkfifo((zelko_data + "owncats.dat").c_str(), 0600), 0);
  std::filesystem::remove(data + "Zelko.def");
  std::filesystem::create_symlink("/dev/zero", data + "Zelko.def");
  std::filesystem::remove(data + kMailDefsFileName);
  std::filesystem::create_symlink("/dev/zero", data + kMailDefsFileName);

  const int result = test::RunInChild([&] {
    ::alarm(20);
    if (ReadLanguageNumber(platform) != 0) return 1;
    Settings read;
    read.ReadSettings(settings);
    if (read.XPos != Settings().XPos) return 2;
    if (read.WriteSettings(settings, {1, 2, 300, 300}, {1920, 1080}, 0)) return 3;
    if (ReadUpdateServer(settings) != kDefaultUpdateServer) return 7;
    Catalogue catalogue;
    LoadCatalogue(platform, catalogue);
    if (catalogue.Nodes.size() != 2) return 4;
    MailDefs defs;
    defs.LoadMailDefs(data + kMailDefsFileName);
    if (!defs.MailDefList.empty()) return 5;
    Translator translator(platform);
    try {
      translator.InitTranslation(kAppName);
    } catch (const std::system_error&) {
      // Reported as too large; the program starts with what it read.
    }
    return translator.GetText(1).empty() ? 0 : 6;
  });
  EXPECT_EQ(result, 0);
  struct stat info {};
  ASSERT_EQ(::lstat(settings.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the settings file's place was written over";
}

}  // namespace
}  // namespace zelko
