#pragma once
// OpenPictureDialog1, the add-picture window's file dialog: several existing files, the
// picture filter of the library editing with its entries as they stand, and a preview of the
// picture under the cursor with its size.

#include <QFileDialog>
#include <QLabel>
#include <string>
#include <vector>

#include "library/LibraryEditing.h"

class QFileSystemModel;

namespace zelko {

class PictureFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit PictureFileDialog(QWidget* parent);

  // The chosen files, in the dialog's order, as file system paths.
  std::vector<std::string> ChosenFiles() const;

 private:
  // The entry's own patterns: the dialog would read "*.gif;*.jpg" as one pattern.
  void UseFilter(const QString& name);
  void ShowPreview(const QString& path);

  std::vector<FilterEntry> filters_;
  QFileSystemModel* files_ = nullptr;
  QLabel* preview_;
  QLabel* preview_size_;
};

}  // namespace zelko
