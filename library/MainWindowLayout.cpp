// The look of the main window: tool bar on top, the blue category panel on the left, the
// picture page filling the rest, and the notification icon with its menu.

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>

#include "library/CategoryTree.h"
#include "library/MainWindow.h"

namespace zelko {

namespace {

const QColor kLightBlue(214, 223, 247);
const QColor kMediumBlue(113, 144, 224);
const QColor kDarkBlue(33, 93, 198);

constexpr int kCoolBarHeight = 62;
constexpr int kToolButtonHeight = 55;
constexpr int kPanelWidth = 241;
constexpr int kTreeWidth = 219;
constexpr int kTreeHeight = 214;
constexpr int kSideButtonHeight = 35;
constexpr int kToolIconSize = 24;

void Fill(QWidget* widget, const QColor& colour) {
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Window, colour);
  widget->setPalette(colours);
  widget->setAutoFillBackground(true);
}

// The style's picture at the one size shown. The style's icon holds a picture of every size
// it has, up to 128 pixels, which would stay in memory for the whole run.
QIcon StandardIconAt(const QWidget* widget, QStyle::StandardPixmap icon, int size) {
  return QIcon(widget->style()->standardIcon(icon).pixmap(size));
}

// A flat speed button: picture above the caption, blue underlined caption, hand cursor.
QToolButton* SpeedButton(QWidget* parent, const QString& caption, QStyle::StandardPixmap icon,
                         int icon_size = kToolIconSize) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setIcon(StandardIconAt(parent, icon, icon_size));
  button->setIconSize(QSize(icon_size, icon_size));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  QFont font = button->font();
  font.setUnderline(true);
  button->setFont(font);
  QPalette colours = button->palette();
  colours.setColor(QPalette::ButtonText, kDarkBlue);
  button->setPalette(colours);
  return button;
}

QToolButton* SideButton(QWidget* parent, const QString& caption, QStyle::StandardPixmap icon,
                        int width) {
  QToolButton* button = SpeedButton(parent, caption, icon, kToolIconSize - 8);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setFixedSize(width, kSideButtonHeight);
  return button;
}

QLabel* Heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(colours);
  return label;
}

}  // namespace

void MainWindow::BuildLayout() {
  Fill(this, Qt::white);
  auto* window_layout = new QVBoxLayout(this);
  window_layout->setContentsMargins(0, 0, 0, 0);
  window_layout->setSpacing(0);
  // Any stored size is taken as it is; a small window cuts its content off.
  window_layout->setSizeConstraint(QLayout::SetNoConstraint);

  // Tool bar.
  CoolBar1 = new QFrame(this);
  CoolBar1->setFrameShape(QFrame::StyledPanel);
  CoolBar1->setFixedHeight(kCoolBarHeight);
  auto* band = new QHBoxLayout(CoolBar1);
  band->setContentsMargins(4, 2, 4, 2);
  CoolBar1BandText = new QLabel(QStringLiteral("Zelko"), CoolBar1);
  band->addWidget(CoolBar1BandText);
  Panel2 = new QFrame(CoolBar1);
  // A narrow window cuts the tool bar off rather than being widened by it.
  Panel2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  band->addWidget(Panel2, 1);
  auto* tools = new QHBoxLayout(Panel2);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(2);
  SpeedButton3 =
      SpeedButton(Panel2, QStringLiteral("Bild hinzufügen"), QStyle::SP_DialogOpenButton);
  SpeedButton10 =
      SpeedButton(Panel2, QStringLiteral("Kategorie hinzufügen"), QStyle::SP_FileDialogNewFolder);
  SpeedButton12 =
      SpeedButton(Panel2, QStringLiteral("Bild / Kategorie entfernen"), QStyle::SP_TrashIcon);
  SpeedButton2 =
      SpeedButton(Panel2, QStringLiteral("einstellungen"), QStyle::SP_FileDialogDetailedView);
  SpeedButton9 =
      SpeedButton(Panel2, QStringLiteral("information"), QStyle::SP_MessageBoxInformation);
  SpeedButton6 = SpeedButton(Panel2, QStringLiteral("launch help"), QStyle::SP_DialogHelpButton);
  SpeedButton11 = SpeedButton(Panel2, QStringLiteral("beenden"), QStyle::SP_DialogCloseButton);
  SpeedButton8 = SpeedButton(Panel2, QStringLiteral("homepage"), QStyle::SP_DirHomeIcon);
  SpeedButton8->setVisible(false);
  for (QToolButton* button : {SpeedButton3, SpeedButton10, SpeedButton12, SpeedButton2,
                              SpeedButton9, SpeedButton6, SpeedButton11, SpeedButton8}) {
    button->setFixedHeight(kToolButtonHeight);
    tools->addWidget(button);
  }
  tools->addStretch(1);
  Panel2->installEventFilter(this);  // the captions follow the tool bar's width
  window_layout->addWidget(CoolBar1);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  window_layout->addLayout(body, 1);

  // Category panel.
  Panel4 = new QFrame(this);
  Panel4->setFixedWidth(kPanelWidth);
  Fill(Panel4, kMediumBlue);
  auto* panel = new QVBoxLayout(Panel4);
  panel->setContentsMargins(11, 6, 11, 6);
  panel->setSpacing(4);

  Image3 = MakeCategoryHeader(Panel4, QStringLiteral("Kategorien"), Gruppenlabel1);
  Image1 = new QToolButton(Image3);
  Image1->setIcon(
      StandardIconAt(Image1, QStyle::SP_MessageBoxInformation, Image1->iconSize().width()));
  Image1->setAutoRaise(true);
  Image1->setToolTip(QStringLiteral("Info"));
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->setFocusPolicy(Qt::NoFocus);
  Image3->layout()->addWidget(Image1);
  panel->addWidget(Image3);

  // The tree sits in a white frame.
  auto* white_panel = new QFrame(Panel4);
  Fill(white_panel, Qt::white);
  white_panel->setFixedWidth(kTreeWidth);
  white_panel->setMinimumHeight(kTreeHeight);
  auto* frame = new QVBoxLayout(white_panel);
  frame->setContentsMargins(2, 2, 2, 2);
  TreeView1 = new QTreeWidget(white_panel);
  SetCategoryTreeLook(TreeView1);
  frame->addWidget(TreeView1);
  panel->addWidget(white_panel, 1, Qt::AlignHCenter);

  Label1 = Heading(Panel4, QStringLiteral("Baloon-Smiley"));
  panel->addWidget(Label1);
  SpeedButton4 = SideButton(Panel4, QStringLiteral("Design a baloon-Smiley"),
                            QStyle::SP_FileDialogContentsView, 210);
  panel->addWidget(SpeedButton4);
  Label3 = Heading(Panel4, QStringLiteral("Favoriten"));
  panel->addWidget(Label3);
  auto* favourites = new QHBoxLayout;
  favourites->setSpacing(6);
  SpeedButton5 =
      SideButton(Panel4, QStringLiteral("Favorite Smilies"), QStyle::SP_DirOpenIcon, 141);
  SpeedButton7 = SideButton(Panel4, QStringLiteral("Add"), QStyle::SP_FileDialogNewFolder, 63);
  favourites->addWidget(SpeedButton5);
  favourites->addWidget(SpeedButton7);
  favourites->addStretch(1);
  panel->addLayout(favourites);
  // Light buttons on the blue panel, so the flat and raised looks tell on from off.
  for (QToolButton* button : {SpeedButton4, SpeedButton5, SpeedButton7}) Fill(button, kLightBlue);

  // Never shown: it only loads and copies pictures.
  CopyBrowser1 = new BrowserControl(app_.browsers, BrowserControl::Kind::kOffScreen, Panel4);
  CopyBrowser1->setGeometry(0, 0, 1, 1);
  body->addWidget(Panel4);

  WebBrowser1 = new BrowserControl(app_.browsers, BrowserControl::Kind::kShown, this);
  body->addWidget(WebBrowser1, 1);
}

void MainWindow::BuildTray() {
  PopupMenu1 = new QMenu(this);
  TODOshow1 = PopupMenu1->addAction(QStringLiteral("Zelko anzeigen"));
  TODOWebsite1 = PopupMenu1->addAction(QStringLiteral("Homepage"));
  TODOClose1 = PopupMenu1->addAction(QStringLiteral("Beenden"));
  PopupMenu1->setDefaultAction(TODOshow1);
  QFont bold = TODOshow1->font();
  bold.setBold(true);
  TODOshow1->setFont(bold);

  Image2 = QIcon(QStringLiteral(":/icons/zelko-48.png"));
  Image4 = QIcon(QStringLiteral(":/icons/zelko-blink-16.png"));
  setWindowIcon(Image2);
  // Shown with a first icon at once; the icon timer's first tick sets the normal one.
  TrayIcon1 = new QSystemTrayIcon(Image2, this);
  TrayIcon1->setToolTip(QStringLiteral(".:Zelko:."));
  TrayIcon1->setContextMenu(PopupMenu1);
  TrayIcon1->show();
}

}  // namespace zelko
