// The category tree, the picture pages and what a click on a picture does.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "balloon/BaloonForm.h"
#include "library/CategoryTree.h"
#include "library/FileCopy.h"
#include "library/MainWindow.h"
#include "library/PicturePages.h"
#include "mail/HandleTools.h"

namespace zelko {

namespace {

// Text numbers: kEmptyPageTitle goes to the translator's GetText, and the others go to Message and
// Question.
constexpr int kEmptyPageTitle = 62;
constexpr int kFavouritesModeOn = 65;
constexpr int kAddedToFavourites = 66;
constexpr int kAlreadyFavourite = 67;
constexpr int kBalloonModeOn = 68;
constexpr int kDeleteModeOn = 82;
constexpr int kDeleteQuestion = 84;

// Upper-cases byte by byte. The cast to unsigned char keeps bytes above 127 from reaching
// std::toupper as negative values.
std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Only a picture file of a folder may be deleted: a web page followed inside the browser could
// link to any file of the user.
bool IsPictureFile(Platform& platform, const std::string& path) {
  // Splits at the last '/'. For example, "/a/b/c.jpg" gives folder "/a/b/" and name "c.jpg", and
  // that name must be among the folder's listed pictures, compared exactly. A path without any '/'
  // is refused.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  const std::vector<std::string> pictures = ListPictures(platform, path.substr(0, slash + 1));
  return std::find(pictures.begin(), pictures.end(), path.substr(slash + 1)) != pictures.end();
}

}  // namespace

// --- Tree

void MainWindow::FillCategoryTree() {
  zelko::FillCategoryTree(TreeView1, Categories);
}

void MainWindow::SelectFirstCategory() {
  zelko::SelectFirstCategory(TreeView1);
}

int MainWindow::SelectedCategoryIndex() const {
  return zelko::SelectedCategoryIndex(TreeView1);
}

void MainWindow::TreeView1Change() {
  const int index = SelectedCategoryIndex();
  // While delete mode is on, choosing a category leaves the page as it is. An index past the
  // folder list is ignored too.
  if (index < 0 || IsModeOn(SpeedButton12)) return;
  if (index >= static_cast<int>(Categories.CategoryFolders.size())) return;
  try {
    ShowCategoryPage(Categories.CategoryFolders[index]);
  } catch (const std::exception&) {
    // The page shown before stays.
  }
}

// --- Pages

void MainWindow::ShowCategoryPage(const std::string& folder) {
  // Writes the page file first and only then points the browser at it, so the browser loads the
  // page just written.
  WriteCategoryPage(app_.platform, folder, app_.translator.GetText(kEmptyPageTitle));
  WebBrowser1->Navigate(FromPath(PageFilePath()));
}

// --- Mode buttons

void MainWindow::SpeedButton7Click() {
  // Each mode button toggles its own mode, and the notice appears only when the mode is switched
  // on.
  const bool on = !IsModeOn(SpeedButton7);
  SetMode(SpeedButton7, on);
  if (on) Message(kFavouritesModeOn);
}

void MainWindow::SpeedButton4Click() {
  const bool on = !IsModeOn(SpeedButton4);
  SetMode(SpeedButton4, on);
  if (on) Message(kBalloonModeOn);
}

void MainWindow::SpeedButton12Click() {
  const bool on = !IsModeOn(SpeedButton12);
  SetMode(SpeedButton12, on);
  if (on) Message(kDeleteModeOn);
}

// --- Clicks in the page

void MainWindow::WebBrowser1BeforeNavigate2(const QString& url, bool& cancel) {
  const std::string target = url.toStdString();
  const std::string upper = UpperCase(LocalPathFromUrl(target));
  // Only navigation to the page file itself passes. The URL's local path and the page file path
  // are compared upper-cased and by containment, so a click on a picture link is cancelled here.
  cancel = upper.find(UpperCase(PageFilePath())) == std::string::npos;
  // Web addresses (links of the page head, for instance) open inside the browser.
  const std::string upper_url = UpperCase(target);
  if (upper_url.find("HTTP://") != std::string::npos ||
      upper_url.find("HTTPS://") != std::string::npos) {
    cancel = false;
  }
}

void MainWindow::PictureClicked(const QString& url) {
  const std::string picture = LocalPathFromUrl(url.toStdString());
  const bool favourites = IsModeOn(SpeedButton7);
  const bool balloon = IsModeOn(SpeedButton4);
  const bool remove = IsModeOn(SpeedButton12);
  // With no mode on, a click inserts the picture. Several modes may be on at once, and they are
  // then handled in the order favourites, balloon, delete.
  if (!favourites && !balloon && !remove) {
    InsertPicture(picture);
    return;
  }
  if (favourites) {
    const std::string folder = GetDataFolder(app_.platform, kAppName) + "ZelkoData/favorites/";
    // A picture already under the favourites folder is not copied again, and favourites mode then
    // stays on.
    if (picture.rfind(folder, 0) == 0) {
      Message(kAlreadyFavourite);
    } else {
      // The copy keeps the file's name, and the mode switches off after a single copy.
      CopyFileByStream(picture, folder + FileNameOf(picture));
      SetMode(SpeedButton7, false);
      Message(kAddedToFavourites);
    }
  }
  if (balloon) {
    SetMode(SpeedButton4, false);
    if (app_.baloon_form != nullptr) app_.baloon_form->Open(picture);
  }
  if (remove) {
    SetMode(SpeedButton12, false);
    // Deletion needs both the user's yes and a picture that ListPictures finds in its own folder.
    // A failed removal is ignored.
    if (Question(kDeleteQuestion) && IsPictureFile(app_.platform, picture)) {
      std::error_code ignored;
      std::filesystem::remove(picture, ignored);
    }
    // The page is rebuilt whether or not a file was removed, so it matches the folder again.
    const int index = SelectedCategoryIndex();
    if (index >= 0 && index < static_cast<int>(Categories.CategoryFolders.size())) {
      ShowCategoryPage(Categories.CategoryFolders[index]);
    }
  }
}

}  // namespace zelko
