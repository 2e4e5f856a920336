#pragma once
// The look the secondary windows share: white fixed-size dialogs centred on the screen, the
// designed buttons (blue underlined caption, hand cursor, a picture beside it), labels that
// look and act like links, the windows' pictures, and a way to show a window and have it
// painted before the program carries on without processing user input.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <vector>

namespace zelko {

inline const QColor kLinkBlue(33, 93, 198);
inline const QColor kMediumBlue(113, 144, 224);
inline const QColor kLightBlue(214, 223, 247);

// A picture of the windows' resources (data/windows/), by file name.
QPixmap WindowPicture(const QString& name);

// Paints the widget's background in the colour.
void FillBackground(QWidget* widget, const QColor& colour);

// The window's client area is fixed at the size; the window is white and centred on the
// primary screen.
void SetFixedClientArea(QWidget* window, int width, int height);

// Centres the window on the primary screen, by its outer size when the window manager's
// frame is known.
void CentreOnScreen(QWidget* window);

// Gives the window the outer size, frame included. The frame is measured once the window is
// on the screen; until then it counts with the designed frame (8 × 34 pixels), and a window
// shown later is corrected as soon as its frame is known.
void SetOuterSize(QWidget* window, int width, int height);
// The same for the height alone; the client width stays.
void SetOuterHeight(QWidget* window, int height);

// A button of the designed kind: blue underlined caption, hand cursor, the picture (a
// resource name, may be empty) on the left or on the right of the caption.
enum class PictureSide { kLeft, kRight };
QPushButton* MakeBitBtn(QWidget* parent, const QString& caption, const QString& picture,
                        PictureSide side = PictureSide::kLeft);

// Buttons of fixed widths side by side share the sum of their widths anew after their texts
// changed: each gets the width its text asks for, and the room left over or missing is shared
// in proportion. Texts too long for the row at the normal size get a smaller font, down to 9
// pixels, since translations may be longer than the designed texts.
void FitButtonRow(const std::vector<QAbstractButton*>& row);
// Gives the buttons a common font small enough (down to 9 pixels) that their natural widths
// add up to at most room; returns those widths.
std::vector<int> FitButtonsInto(const std::vector<QAbstractButton*>& row, int room);

// A label drawn as a link (blue, underlined, hand cursor) that reports clicks.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  LinkLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture label that reports clicks (the about window's animated homepage icon).
class ClickablePicture : public QLabel {
  Q_OBJECT

 public:
  explicit ClickablePicture(QWidget* parent) : QLabel(parent) {}

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The simple message window: the program's name as caption, the text and an OK button.
void ShowMessage(QWidget* owner, const QString& text);

// Shows the window and returns once it is on the screen and painted (or after half a second
// at most). Only painting and window-system events run meanwhile: no user input, no timers.
void ShowAndPaint(QWidget* window);

// Waits the milliseconds without user input or timers running, while the program's windows
// keep being painted.
void WaitPainting(int milliseconds);

}  // namespace zelko
