/*
 * Implements the shared window helpers: sizing by outer size, centring, the designed buttons and
 * link labels, and waiting loops that let only painting through. The outer size is stored in a
 * dynamic property on the window. The first time SetOuterSize runs for a window, it attaches an
 * OuterSizeKeeper, which applies the stored size again on each show once the window manager's
 * frame can be measured. Until then FrameOf counts with the designed 8 × 34 frame. Button fitting
 * shrinks a shared font until the natural widths fit, then shares out the row's width in
 * proportion.
 */
#include "windows/WindowLook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace zelko {

namespace {

constexpr int kDesignedFrameWidth = 8;
constexpr int kDesignedFrameHeight = 34;
constexpr int kShowTimeoutMs = 500;
constexpr int kFrameRetryMs = 20;
constexpr int kFrameRetries = 25;
constexpr qint64 kWaitSliceMs = 10;
constexpr int kPictureSize = 16;
constexpr int kSmallestFittingPixels = 9;
constexpr char kOuterSizeProperty[] = "zelkoOuterSize";

constexpr QEventLoop::ProcessEventsFlags kPaintOnly =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;

// A frame counts as known only while the window is visible and its outer and inner sizes differ. A
// frameless window never qualifies, so it keeps the designed frame.
bool FrameKnown(const QWidget* window) {
  return window->isVisible() && window->frameGeometry().size() != window->geometry().size();
}

QSize FrameOf(const QWidget* window) {
  return FrameKnown(window) ? window->frameGeometry().size() - window->geometry().size()
                            : QSize(kDesignedFrameWidth, kDesignedFrameHeight);
}

// A width below 0 keeps the client width.
void ApplyOuterSize(QWidget* window) {
  const QSize outer = window->property(kOuterSizeProperty).toSize();
  const QSize frame = FrameOf(window);
  // Example: an outer size of 745 × 546 with the designed frame gives a client area of 737 × 512;
  // with a measured frame of 2 × 32 it gives 743 × 514.
  const QSize client(outer.width() < 0 ? window->width() : outer.width() - frame.width(),
                     outer.height() - frame.height());
  if (window->minimumSize() == window->maximumSize()) {
    window->setFixedSize(client);
  } else {
    window->resize(client);
  }
}

// Corrects the size once the window manager has framed the shown window.
class OuterSizeKeeper : public QObject {
 public:
  explicit OuterSizeKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Each show starts a fresh round of up to 25 tries 20 ms apart, about half a second, for the
    // frame to appear.
    if (event->type() == QEvent::Show) Correct(kFrameRetries);
    return false;
  }

 private:
  void Correct(int retries) {
    if (!window_->isVisible()) return;
    if (FrameKnown(window_)) {
      ApplyOuterSize(window_);
      return;
    }
    if (retries > 0) {
      // The keeper is the timer's context, so pending retries are dropped when the window, and
      // with it its keeper, is destroyed.
      QTimer::singleShot(kFrameRetryMs, this, [this, retries] { Correct(retries - 1); });
    }
  }

  QWidget* window_;
};

void SetLinkLook(QWidget* widget) {
  QFont font = widget->font();
  font.setUnderline(true);
  widget->setFont(font);
  QPalette colours = widget->palette();
  colours.setColor(QPalette::WindowText, kLinkBlue);
  colours.setColor(QPalette::ButtonText, kLinkBlue);
  widget->setPalette(colours);
  widget->setCursor(Qt::PointingHandCursor);
}

}  // namespace

QPixmap WindowPicture(const QString& name) {
  return QPixmap(QStringLiteral(":/windows/") + name);
}

void FillBackground(QWidget* widget, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Window, colour);
  widget->setPalette(colours);
  widget->setAutoFillBackground(true);
}

void SetFixedClientArea(QWidget* window, int width, int height) {
  FillBackground(window, Qt::white);
  window->setFixedSize(width, height);
  CentreOnScreen(window);
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QSize outer = window->size() + FrameOf(window);
  const QRect area = screen->geometry();
  window->move(area.x() + (area.width() - outer.width()) / 2,
               area.y() + (area.height() - outer.height()) / 2);
}

void SetOuterSize(QWidget* window, int width, int height) {
  // The property also marks that a keeper exists, so repeated calls add no second keeper.
  if (!window->property(kOuterSizeProperty).isValid()) new OuterSizeKeeper(window);
  window->setProperty(kOuterSizeProperty, QSize(width, height));
  ApplyOuterSize(window);
}

void SetOuterHeight(QWidget* window, int height) {
  SetOuterSize(window, -1, height);
}

QPushButton* MakeBitBtn(QWidget* parent, const QString& caption, const QString& picture,
                        PictureSide side) {
  auto* button = new QPushButton(caption, parent);
  if (!picture.isEmpty()) {
    button->setIcon(WindowPicture(picture));
    button->setIconSize(QSize(kPictureSize, kPictureSize));
  }
  // The button's own direction only places its picture; the caption reads as always.
  if (side == PictureSide::kRight) button->setLayoutDirection(Qt::RightToLeft);
  SetLinkLook(button);
  return button;
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  SetLinkLook(this);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A click counts only when the left button is released inside the label; a press dragged off and
  // released outside does nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

void ShowMessage(QWidget* owner, const QString& text) {
  QMessageBox::information(owner, QStringLiteral("Zelko"), text);
}

void ShowAndPaint(QWidget* window) {
  window->show();
  QElapsedTimer clock;
  clock.start();
  QPointer<QWidget> guard(window);
  // The guard ends the loop if the window is deleted by an event processed inside it.
  while (guard && clock.elapsed() < kShowTimeoutMs &&
         !(window->windowHandle() && window->windowHandle()->isExposed())) {
    QCoreApplication::processEvents(kPaintOnly, kFrameRetryMs);
  }
  // repaint paints at once, and the last pass delivers the paint and window-system events still
  // pending.
  if (guard) window->repaint();
  QCoreApplication::processEvents(kPaintOnly);
}

void WaitPainting(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QCoreApplication::processEvents(kPaintOnly);
    const qint64 left = milliseconds - clock.elapsed();
    if (left <= 0) return;
    // Sleeps in slices of at most 10 ms so painting keeps up; for example, 25 ms left waits 10, 10
    // and then 5.
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, kWaitSliceMs)));
  }
}

std::vector<int> FitButtonsInto(const std::vector<QAbstractButton*>& row, int room) {
  std::vector<int> wanted(row.size());
  if (row.empty()) return wanted;
  QFont font = row.front()->font();
  // Starts at the pixel size of the application font for this button's class and goes down one
  // pixel per pass.
  for (int pixels = QFontInfo(QApplication::font(row.front())).pixelSize();; --pixels) {
    font.setPixelSize(pixels);
    int total = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i]->setFont(font);
      wanted[i] = row[i]->sizeHint().width();
      total += wanted[i];
    }
    // Stops as soon as the sum fits or at 9 pixels; at 9 pixels the widths may still exceed room.
    if (total <= room || pixels <= kSmallestFittingPixels) break;
  }
  return wanted;
}

void FitButtonRow(const std::vector<QAbstractButton*>& row) {
  if (row.empty()) return;
  int room = 0;
  for (const QAbstractButton* button : row) room += button->width();
  const std::vector<int> wanted = FitButtonsInto(row, room);
  int total = 0;
  for (const int width : wanted) total += width;
  int left = room;
  for (std::size_t i = 0; i + 1 < row.size(); ++i) {
    // Each button but the last gets its share rounded down. For example, room 300 and wanted
    // widths 100, 200 and 100 give 75 and 150, and the last takes the remaining 75, so the row
    // keeps its exact width.
    const int width = total > 0 ? wanted[i] * room / total : room / static_cast<int>(row.size());
    row[i]->setFixedWidth(width);
    left -= width;
  }
  row.back()->setFixedWidth(left);
}

}  // namespace zelko
