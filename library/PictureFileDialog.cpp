/*
 * A non-native file dialog for picking one or more existing pictures, with a preview column added
 * to the dialog's own grid layout. The filter names come from the parsed picture filter, and
 * choosing a name hands that entry's patterns, one by one, to the dialog's file system model. The
 * preview follows the current file and also the text typed into the name field. It shows the
 * picture reduced to fit its frame, together with its size in pixels. ChosenFiles turns the
 * selection into file system paths.
 */
#include "library/PictureFileDialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/AnsiText.h"

namespace zelko {

namespace {

constexpr int kPreviewSize = 160;

}  // namespace

PictureFileDialog::PictureFileDialog(QWidget* parent)
    : QFileDialog(parent), filters_(ParseFileFilter(kPictureFilter)) {
  // The dialog of the toolkit itself, so the preview can sit in it.
  setOption(QFileDialog::DontUseNativeDialog, true);
  // Only files that exist may be picked, and several may be picked at once.
  setFileMode(QFileDialog::ExistingFiles);
  setAcceptMode(QFileDialog::AcceptOpen);
  setSizeGripEnabled(true);
  QStringList names;
  for (const FilterEntry& entry : filters_) names << QString::fromStdString(entry.Name);
  setNameFilters(names);
  // The model is looked up among the dialog's children. When it is absent, UseFilter does nothing.
  files_ = findChild<QFileSystemModel*>();
  connect(this, &QFileDialog::filterSelected, this, &PictureFileDialog::UseFilter);
  // The first filter is applied directly rather than left to the filterSelected connection.
  if (!names.isEmpty()) {
    selectNameFilter(names.first());
    UseFilter(names.first());
  }

  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(6, 0, 0, 0);
  preview_ = new QLabel(box);
  preview_->setFixedSize(kPreviewSize, kPreviewSize);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  preview_size_ = new QLabel(box);
  preview_size_->setAlignment(Qt::AlignCenter);
  column->addWidget(preview_);
  column->addWidget(preview_size_);
  column->addStretch(1);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    // The preview box takes a new column to the right, spanning all existing rows. If the layout
    // is not a grid, the box is not placed.
    grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  connect(this, &QFileDialog::currentChanged, this, &PictureFileDialog::ShowPreview);
  // A name typed or picked into the name field selects without making the file current.
  if (auto* name_field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    connect(name_field, &QLineEdit::textChanged, this, [this] {
      const QStringList chosen = selectedFiles();
      // An empty selection clears the preview.
      ShowPreview(chosen.isEmpty() ? QString() : chosen.first());
    });
  }
}

std::vector<std::string> PictureFileDialog::ChosenFiles() const {
  std::vector<std::string> files;
  for (const QString& file : selectedFiles()) files.push_back(ToPath(file));
  return files;
}

void PictureFileDialog::UseFilter(const QString& name) {
  // A name matching no entry leaves the model's filters as they are.
  if (files_ == nullptr) return;
  for (const FilterEntry& entry : filters_) {
    if (QString::fromStdString(entry.Name) != name) continue;
    QStringList patterns;
    for (const std::string& pattern : entry.Patterns) patterns << QString::fromStdString(pattern);
    files_->setNameFilters(patterns);
    return;
  }
}

void PictureFileDialog::ShowPreview(const QString& path) {
  // Directories and unreadable files give a null image, which clears both labels.
  const QImage picture = QFileInfo(path).isFile() ? QImageReader(path).read() : QImage();
  if (picture.isNull()) {
    preview_->clear();
    preview_size_->clear();
    return;
  }
  const QPixmap shown = QPixmap::fromImage(picture);
  // Only larger pictures are scaled, keeping their proportions: 320 × 80 becomes 160 × 40, while
  // 100 × 50 is shown as it is.
  preview_->setPixmap(
      picture.width() > kPreviewSize || picture.height() > kPreviewSize
          ? shown.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
          : shown);
  // The label gives the picture's own size, not the size shown.
  preview_size_->setText(QStringLiteral("%1 × %2").arg(picture.width()).arg(picture.height()));
}

}  // namespace zelko
