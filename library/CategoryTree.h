#pragma once
// The category trees of the main window and the add-picture window: the same look, filled
// from the same catalogue, so that a node's absolute index means the same category in both.

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QTreeWidget>
#include <functional>

#include "library/Catalogue.h"

namespace zelko {

// Light blue, no border, font height 13 pixels, hot tracking, indent 19, no label editing.
void SetCategoryTreeLook(QTreeWidget* tree);

// The header above a tree: a light gradient bar holding the heading in bold dark blue.
// Returns the bar; heading receives its label.
QLabel* MakeCategoryHeader(QWidget* parent, const QString& text, QLabel*& heading);

// Fills the tree from the catalogue's nodes, all expanded, nothing selected.
void FillCategoryTree(QTreeWidget* tree, const Catalogue& catalogue);

// Selects the first top-level node, then its first child, or that child's first child when
// it has children. A step whose node is missing is skipped.
void SelectFirstCategory(QTreeWidget* tree);

// The absolute index of the selected node; -1 when none is selected.
int SelectedCategoryIndex(const QTreeWidget* tree);

// Calls the handler after every left click anywhere in the tree, once the click has selected
// what it selects (a click on a node selects it first).
void OnTreeClick(QTreeWidget* tree, std::function<void()> handler);

}  // namespace zelko
