#pragma once
// TAddImageForm, the add-picture window: after pictures were chosen in its file dialog, it
// shows its own copy of the category tree, and a click in the tree copies the pictures into
// the category selected then, with their file names cleaned, while the progress window counts
// them. Closing the window without a click adds nothing.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QTreeWidget>
#include <memory>

#include "app/AppContext.h"
#include "library/PictureFileDialog.h"

namespace zelko {

class MainWindow;

class AddImageForm : public QDialog {
  Q_OBJECT

 public:
  explicit AddImageForm(AppContext& app);
  ~AddImageForm() override;

  // --- Components
  QLabel* Label1;  // the instruction
  QFrame* Panel1;
  QLabel* Image3;
  QLabel* Gruppenlabel1;  // the tree's heading
  QTreeWidget* TreeView1;
  PictureFileDialog* OpenPictureDialog1;

  // Caption text 1, the file dialog's title text 75, Label1 text 76; the tree's heading is the
  // main window's, as it reads at this moment.
  void ApplyTexts(const QString& tree_heading);

  // --- Event handler of any click in the tree: copies the chosen pictures into the selected
  // category, reloads the catalogue, selects the initial categories and tells the user.
  void TreeView1Click();

 private:
  AppContext& app_;
};

// Both category trees filled anew from the main window's catalogue; nothing selected.
void FillCategoryTrees(MainWindow& main, AddImageForm& add_image);

// The initial category selected in the main window's tree (which shows its page) and in the
// add-picture window's tree.
void SelectFirstCategories(MainWindow& main, AddImageForm& add_image);

}  // namespace zelko
