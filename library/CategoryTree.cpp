/*
 * Styles, fills and reads the category trees. FillCategoryTree stores each node's absolute
 * catalogue index on its item, and SelectedCategoryIndex reads it back, so a selection maps to
 * Catalogue entries whatever the tree's shape. OnTreeClick attaches an event filter owned by the
 * viewport; the filter defers the handler until after the tree has handled the click itself.
 */
#include "library/CategoryTree.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <vector>

#include "app/AnsiText.h"

namespace zelko {

namespace {

constexpr int kIndexRole = Qt::UserRole;
constexpr int kTreeFontPixels = 13;
constexpr int kTreeIndent = 19;
constexpr int kHeaderHeight = 26;

// Runs the handler after each left click on the watched viewport has been handled.
class TreeClickFilter : public QObject {
 public:
  TreeClickFilter(QObject* viewport, std::function<void()> handler)
      : QObject(viewport), handler_(std::move(handler)) {
    viewport->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // The zero-delay timer runs the handler after the view has processed the release and moved
      // the selection. Returning false lets the tree still receive the event.
      QTimer::singleShot(0, this, [this] { handler_(); });
    }
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void SetCategoryTreeLook(QTreeWidget* tree) {
  tree->setHeaderHidden(true);
  tree->setFrameShape(QFrame::NoFrame);
  tree->setIndentation(kTreeIndent);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setMouseTracking(true);  // hot tracking
  QFont font = tree->font();
  font.setPixelSize(kTreeFontPixels);
  tree->setFont(font);
  QPalette colours = tree->palette();
  colours.setColor(QPalette::Base, QColor(214, 223, 247));
  tree->setPalette(colours);
  tree->setStyleSheet(
      QStringLiteral("QTreeView::item:hover { color: #215DC6; text-decoration: underline; }"));
}

QLabel* MakeCategoryHeader(QWidget* parent, const QString& text, QLabel*& heading) {
  auto* bar = new QLabel(parent);
  bar->setFixedHeight(kHeaderHeight);
  bar->setStyleSheet(QStringLiteral(
      "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #FFFFFF, stop:1 #D6DFF7);"
      "border-radius: 4px;"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(6, 0, 2, 0);
  heading = new QLabel(text, bar);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  heading->setStyleSheet(QStringLiteral("color: #215DC6; background: transparent;"));
  layout->addWidget(heading, 1);
  return bar;
}

void FillCategoryTree(QTreeWidget* tree, const Catalogue& catalogue) {
  tree->clear();
  std::vector<QTreeWidgetItem*> items;
  items.reserve(catalogue.Nodes.size());
  for (const CategoryNode& node : catalogue.Nodes) {
    // Nodes are in depth-first order, so a parent's item is already made. A parent index out of
    // range makes the node top-level. For nodes A(-1), B(0), C(-1), B goes under A and C becomes a
    // second top-level item.
    auto* item = node.Parent >= 0 && node.Parent < static_cast<int>(items.size())
                     ? new QTreeWidgetItem(items[node.Parent])
                     : new QTreeWidgetItem(tree);
    item->setText(0, FromAnsi(node.Name));
    // Before the push, items.size() equals this node's index in Nodes.
    item->setData(0, kIndexRole, static_cast<int>(items.size()));
    items.push_back(item);
  }
  tree->expandAll();
  // With no current item, SelectedCategoryIndex returns -1 until the user clicks.
  tree->setCurrentItem(nullptr);
  tree->clearSelection();
}

void SelectFirstCategory(QTreeWidget* tree) {
  QTreeWidgetItem* first = tree->topLevelItem(0);
  if (first == nullptr) return;
  tree->setCurrentItem(first);
  QTreeWidgetItem* child = first->child(0);
  if (child == nullptr) return;
  // With a top-level node A, child B and grandchild C, C is selected; without C, B is selected.
  tree->setCurrentItem(child->childCount() > 0 ? child->child(0) : child);
}

int SelectedCategoryIndex(const QTreeWidget* tree) {
  const QList<QTreeWidgetItem*> selected = tree->selectedItems();
  return selected.isEmpty() ? -1 : selected.first()->data(0, kIndexRole).toInt();
}

void OnTreeClick(QTreeWidget* tree, std::function<void()> handler) {
  // Not leaked: the viewport owns the filter.
  new TreeClickFilter(tree->viewport(), std::move(handler));
}

}  // namespace zelko
