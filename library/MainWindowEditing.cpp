// The main window's part of the library editing: adding pictures and own categories,
// removing own categories in delete mode, and the favourites page.

#include <QMessageBox>
#include <exception>
#include <functional>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "library/AddImageWindow.h"
#include "library/CategoryTree.h"
#include "library/LibraryEditing.h"
#include "library/MainWindow.h"
#include "library/PicturePages.h"
#include "library/QueryWindow.h"

namespace zelko {

namespace {

constexpr int kNoFavourites = 64;
constexpr int kRemoveQuestion = 84;
constexpr int kBuiltInCategory = 85;
constexpr int kCategoryNamePrompt = 86;

}  // namespace

void MainWindow::ConnectEditingHandlers() {
  connect(SpeedButton3, &QToolButton::clicked, this, &MainWindow::SpeedButton3Click);
  connect(SpeedButton5, &QToolButton::clicked, this, &MainWindow::SpeedButton5Click);
  connect(SpeedButton10, &QToolButton::clicked, this, &MainWindow::SpeedButton10Click);
  OnTreeClick(TreeView1, [this] { TreeView1Click(); });
}

void MainWindow::SpeedButton3Click() {
  AddImageForm& form = *app_.add_image_form;
  if (form.OpenPictureDialog1->exec() != QDialog::Accepted) return;
  // The copying starts from a click in the window's tree.
  form.exec();
}

void MainWindow::SpeedButton10Click() {
  AskCategoryName(app_, app_.Text(kCategoryNamePrompt));
  // Used as typed: a name of spaces is a name.
  const QString name = app_.query_form->Edit1->text();
  if (name.isEmpty()) return;
  ChangeOwnCategories([&] { AddOwnCategory(app_.platform, Categories, ToAnsi(name)); });
}

void MainWindow::TreeView1Click() {
  if (!IsModeOn(SpeedButton12)) return;
  const int index = SelectedCategoryIndex();
  if (index < 0) return;
  if (!IsOwnCategory(Categories, index)) {
    Message(kBuiltInCategory);  // the delete mode stays on
    return;
  }
  SetMode(SpeedButton12, false);
  if (!Question(kRemoveQuestion)) return;
  if (!ChangeOwnCategories([&] { RemoveOwnCategory(app_.platform, Categories, index); })) {
    return;
  }
  // The topmost node in view; the delete mode being off, selecting it shows its page.
  QTreeWidgetItem* top = TreeView1->itemAt(0, 0);
  if (top == nullptr) top = TreeView1->topLevelItem(0);
  if (top != nullptr) TreeView1->setCurrentItem(top);
}

void MainWindow::SpeedButton5Click() {
  const std::string favourites = FavouritesFolder(app_.platform);
  if (ListPictures(app_.platform, favourites).empty()) {
    Message(kNoFavourites);  // the page shown stays
    return;
  }
  ShowCategoryPage(favourites);
}

bool MainWindow::ChangeOwnCategories(const std::function<void()>& change) {
  bool changed = true;
  try {
    change();
  } catch (const std::exception& error) {
    QMessageBox::critical(this, QString::fromLatin1(kAppName),
                          QString::fromLocal8Bit(error.what()));
    changed = false;
  }
  // The catalogue may have been reloaded even when the change failed; the trees follow it.
  FillCategoryTrees(*this, *app_.add_image_form);
  return changed;
}

}  // namespace zelko
