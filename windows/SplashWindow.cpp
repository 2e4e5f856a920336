/*
 * Builds a frameless, stay-on-top splash widget from a full-size picture, an icon and a bordered
 * panel whose label ShowWithText sets before showing and painting the window.
 */
#include "windows/SplashWindow.h"

#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 383;
constexpr int kHeight = 205;

}  // namespace

SplashForm::SplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  SetFixedClientArea(this, kWidth, kHeight);

  Image1 = new QLabel(this);
  Image1->setGeometry(0, 0, kWidth, kHeight);
  Image1->setPixmap(WindowPicture(QStringLiteral("splash.png")));
  Image2 = new QLabel(this);
  Image2->setGeometry(24, 153, 32, 32);
  Image2->setPixmap(WindowPicture(QStringLiteral("zelko-32.png")));

  Panel1 = new QFrame(this);
  // The panel sits right of the icon: 24 + 32 = 56, plus a 10-pixel gap, gives x 66.
  Panel1->setGeometry(66, 153, 200, 32);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FillBackground(Panel1, kLightBlue);
  Label1 = new QLabel(Panel1);
  // An inset of 2 pixels on each side, 196 × 28 inside the 200 × 32 panel, keeps the label off the
  // sunken border.
  Label1->setGeometry(2, 2, 196, 28);
  Label1->setAlignment(Qt::AlignCenter);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  QPalette colours = Label1->palette();
  colours.setColor(QPalette::WindowText, QColor(128, 0, 0));
  Label1->setPalette(colours);
}

void SplashForm::ShowWithText(const QString& text) {
  Label1->setText(text);
  ShowAndPaint(this);
}

}  // namespace zelko
