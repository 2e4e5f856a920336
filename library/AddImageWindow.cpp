/*
 * Builds the add-picture dialog: it registers itself in the shared AppContext while it exists, and
 * a click in its category tree imports the files chosen in its picture dialog into the clicked
 * category's folder while the status window counts the steps. After the import it reloads the
 * categories and returns to the main window. The two free helpers fill or select both trees
 * together, so that an index read from this window's tree names the same entry in the main
 * window's catalogue.
 */
#include "library/AddImageWindow.h"

#include <QVBoxLayout>

#include "library/CategoryTree.h"
#include "library/LibraryEditing.h"
#include "library/MainWindow.h"
#include "localisation/WindowTexts.h"
#include "windows/StatusWindow.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 313;
constexpr int kHeight = 438;

constexpr int kCaption = 1;
constexpr int kDialogTitle = 75;
constexpr int kInstruction = 76;
constexpr int kPicturesAdded = 63;

}  // namespace

AddImageForm::AddImageForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      app_(app) {
  // Cleared again by the destructor, so app_ never keeps pointing at a destroyed form.
  app_.add_image_form = this;
  setWindowTitle(QStringLiteral("Zelko"));
  SetFixedClientArea(this, kWidth, kHeight);

  Label1 = new QLabel(QStringLiteral("Please click on the category of the new image:"), this);
  Label1->setGeometry(8, 6, kWidth - 16, 36);
  Label1->setWordWrap(true);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(8, 46, kWidth - 16, kHeight - 54);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FillBackground(Panel1, kMediumBlue);
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(8, 6, 8, 8);
  panel->setSpacing(4);
  Image3 = MakeCategoryHeader(Panel1, QStringLiteral("Kategorien"), Gruppenlabel1);
  panel->addWidget(Image3);
  auto* white_panel = new QFrame(Panel1);
  FillBackground(white_panel, Qt::white);
  auto* frame = new QVBoxLayout(white_panel);
  frame->setContentsMargins(2, 2, 2, 2);
  TreeView1 = new QTreeWidget(white_panel);
  SetCategoryTreeLook(TreeView1);
  frame->addWidget(TreeView1);
  panel->addWidget(white_panel, 1);

  OpenPictureDialog1 = new PictureFileDialog(this);
  OpenPictureDialog1->setWindowTitle(
      QStringLiteral("Please choose the files you would like to add..."));

  // The handler runs only after the click has updated the selection, so SelectedCategoryIndex sees
  // the clicked node.
  OnTreeClick(TreeView1, [this] { TreeView1Click(); });
}

AddImageForm::~AddImageForm() {
  app_.add_image_form = nullptr;
}

void AddImageForm::ApplyTexts(const QString& tree_heading) {
  setWindowTitle(app_.Text(kCaption));
  OpenPictureDialog1->setWindowTitle(app_.Text(kDialogTitle));
  Label1->setText(app_.Text(kInstruction));
  Gruppenlabel1->setText(tree_heading);
}

void AddImageForm::TreeView1Click() {
  const int index = SelectedCategoryIndex(TreeView1);
  // A click handled while this window is hidden does nothing.
  if (index < 0 || !isVisible()) return;
  MainWindow& main = *app_.main_window;
  StatusForm& status = *app_.status_form;
  const std::vector<std::string> files = OpenPictureDialog1->ChosenFiles();
  const int count = static_cast<int>(files.size());
  // The index comes from this window's tree but is looked up in the main window's catalogue. An
  // index without a folder skips the import, but the rest still runs.
  if (index < static_cast<int>(main.Categories.CategoryFolders.size())) {
    const std::string folder = main.Categories.CategoryFolders[index];
    // Import positions use one step per file, plus a final step after the reload; for 3 files the
    // maximum is 4, and SetPosition(4) below fills the bar.
    status.XiProgressBar1->setMaximum(count + 1);
    status.SetPosition(0);
    // Both windows are hidden during the copy, so only the progress window stays on screen.
    hide();
    main.hide();
    ShowAndPaint(&status);
    ImportPictures(
        files, folder, [&status](int position) { status.SetPosition(position); },
        [] { WaitPainting(kImportStepMs); });
  }
  status.SetPosition(count + 1);
  RefreshCategories(app_);
  WaitPainting(kImportEndMs);
  main.show();
  hide();
  status.close();
  accept();
  ShowMessage(&main, app_.Text(kPicturesAdded));
}

void FillCategoryTrees(MainWindow& main, AddImageForm& add_image) {
  main.FillCategoryTree();
  FillCategoryTree(add_image.TreeView1, main.Categories);
}

void SelectFirstCategories(MainWindow& main, AddImageForm& add_image) {
  main.SelectFirstCategory();
  SelectFirstCategory(add_image.TreeView1);
}

}  // namespace zelko
