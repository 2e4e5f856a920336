#pragma once
// TSplashForm, the splash window shown while the program creates its windows: a frameless
// picture of 383 × 205 pixels with the program's icon and a sunken panel holding a bold, dark
// red label. The start sets the label to text 0, shows the window and destroys it once the
// other windows exist.

#include <QFrame>
#include <QLabel>
#include <QWidget>

namespace zelko {

class SplashForm : public QWidget {
  Q_OBJECT

 public:
  SplashForm();

  QLabel* Image1;  // the picture filling the window
  QLabel* Image2;  // the program's icon, 32 × 32
  QFrame* Panel1;
  QLabel* Label1;

  // Sets the label, shows the window and returns once it is painted.
  void ShowWithText(const QString& text);
};

}  // namespace zelko
