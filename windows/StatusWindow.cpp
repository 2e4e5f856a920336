/*
 * Builds a frameless tool window of 300 × 22 pixels holding only a styled progress bar from 0 to
 * 100, registered in the shared context for its lifetime; SetPosition moves the bar and repaints
 * it at once.
 */
#include "windows/StatusWindow.h"

#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 22;

// The gradients run across the bar, from its top edge to its bottom edge.
constexpr char kBarLook[] =
    "QProgressBar { border: 1px solid rgb(128, 86, 0); border-radius: 0px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 rgb(255, 236, 198), stop:1 rgb(255, 255, 255)); }"
    "QProgressBar::chunk { margin: 0px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
    " stop:0 rgb(255, 222, 155), stop:1 rgb(183, 123, 0)); }";

}  // namespace

StatusForm::StatusForm(AppContext& app)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), app_(app) {
  app_.status_form = this;
  SetFixedClientArea(this, kWidth, kHeight);
  XiProgressBar1 = new QProgressBar(this);
  XiProgressBar1->setGeometry(0, 0, kWidth, kHeight);
  XiProgressBar1->setOrientation(Qt::Horizontal);
  XiProgressBar1->setRange(0, 100);
  XiProgressBar1->setTextVisible(false);
  XiProgressBar1->setStyleSheet(QString::fromLatin1(kBarLook));
}

StatusForm::~StatusForm() {
  app_.status_form = nullptr;
}

void StatusForm::SetPosition(int position) {
  XiProgressBar1->setValue(position);
  // repaint draws now rather than at the next pass of the event loop, so the bar moves even while
  // the caller keeps the loop busy.
  XiProgressBar1->repaint();
}

}  // namespace zelko
