/*
 * Builds the about dialog and ties it to the shared AppContext. The constructor registers the
 * window in app_.about_form and lays out labels, an animated picture, two side-by-side grids and
 * two buttons at fixed positions; the destructor clears the pointer again. showEvent refills the
 * grids through FormShow and starts the animation, hideEvent stops it, and ApplyTexts swaps in
 * translated texts by index. The click handlers reach other windows through the context: the main
 * window for the homepage, the browser window, run modally, for the picture sources.
 */
#include "windows/AboutWindow.h"

#include <QHeaderView>

#include "app/MyTricks.h"
#include "library/MainWindow.h"
#include "localisation/LanguageChoice.h"
#include "windows/BrowserWindow.h"

namespace zelko {

namespace {

// Each grid is kGridRows × kGridRowHeight = 9 × 20 = 180 pixels tall; the panel adds 8 for its
// border and inset, 188 in all.
constexpr int kWidth = 485;
constexpr int kHeight = 471;
constexpr int kGridRows = 9;
constexpr int kGridRowHeight = 20;

// Indices into the translated texts that app_.Text and the translator look up.
constexpr int kLanguageName = 0;
constexpr int kCaption = 1;
constexpr int kSupportAddress = 4;
constexpr int kVersionTitle = 10;
constexpr int kCopyrightTitle = 14;
constexpr int kMakerTitle = 15;
constexpr int kLanguageTitle = 16;
constexpr int kLicenceTitle = 17;
constexpr int kLicence = 18;
constexpr int kPictureSourcesAddress = 25;
constexpr int kPictureSourcesText = 39;
constexpr int kSupportGroup = 40;
constexpr int kHomepageLink = 41;
constexpr int kMailLink = 42;
constexpr int kContinue = 43;

// A one-column grid without headers or scroll bars that nothing can be selected in; its text
// keeps the normal colours although the grid is disabled.
QTableWidget* MakeGrid(QWidget* parent, int x, int width) {
  // Every cell gets an item here, because FormShow calls item(row, 0)->setText and would meet a
  // null item otherwise.
  auto* grid = new QTableWidget(kGridRows, 1, parent);
  grid->setGeometry(x, 4, width, kGridRows * kGridRowHeight);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setFrameShape(QFrame::NoFrame);
  grid->setShowGrid(true);
  for (int row = 0; row < kGridRows; ++row) grid->setItem(row, 0, new QTableWidgetItem);
  // The disabled palette borrows the active Text and Base colours, so disabling the grid, which
  // keeps it from taking clicks and focus, does not grey its text.
  QPalette colours = grid->palette();
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base}) {
    colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
  }
  grid->setPalette(colours);
  grid->setEnabled(false);
  return grid;
}

}  // namespace

AboutForm::AboutForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      AniIcon7Movie(QStringLiteral(":/windows/homepage.gif")),
      app_(app) {
  // Registering in the context lets other code reach this window; the destructor undoes it so the
  // pointer never outlives the window.
  app_.about_form = this;
  setWindowTitle(QStringLiteral("Zelko"));
  SetFixedClientArea(this, kWidth, kHeight);

  Image1 = new QLabel(this);
  Image1->setGeometry(12, 12, 66, 65);
  Image1->setPixmap(WindowPicture(QStringLiteral("about-logo.png")));
  Label10 = new QLabel(QString::fromLatin1(kMakerName), this);
  Label10->setGeometry(92, 16, 260, 28);
  QFont maker = Label10->font();
  maker.setBold(true);
  maker.setPixelSize(20);
  Label10->setFont(maker);
  Label11 = new QLabel(QStringLiteral("Zelko"), this);
  Label11->setGeometry(92, 48, 260, 22);
  QFont product = Label11->font();
  product.setPixelSize(15);
  Label11->setFont(product);

  Image2 = new QLabel(this);
  Image2->setGeometry(389, 24, 32, 32);
  Image2->setPixmap(WindowPicture(QStringLiteral("zelko-32.png")));
  AniIcon7 = new ClickablePicture(this);
  AniIcon7->setGeometry(435, 24, 32, 32);
  AniIcon7->setMovie(&AniIcon7Movie);
  AniIcon7->setToolTip(QStringLiteral("Homepage - Quendel"));
  AniIcon7->setCursor(Qt::PointingHandCursor);

  Panel1 = new QFrame(this);
  Panel1->setGeometry(12, 92, 461, kGridRows * kGridRowHeight + 8);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Both grids sit 4 pixels from the panel's top: the titles 200 pixels wide from x 4, the values
  // 100 wide from x 208.
  StringGrid1 = MakeGrid(Panel1, 4, 200);
  StringGrid2 = MakeGrid(Panel1, 208, 100);

  GroupBox3 = new QGroupBox(QStringLiteral("Supportinformationen: "), this);
  GroupBox3->setGeometry(12, 300, 461, 92);
  Image3 = new QLabel(GroupBox3);
  Image3->setGeometry(14, 30, 16, 16);
  Image3->setPixmap(WindowPicture(QStringLiteral("link-home.png")));
  Label9 = new LinkLabel(QStringLiteral("Unsere Homepage"), GroupBox3);
  Label9->setGeometry(38, 29, 300, 18);
  Image4 = new QLabel(GroupBox3);
  Image4->setGeometry(14, 58, 16, 16);
  Image4->setPixmap(WindowPicture(QStringLiteral("link-mail.png")));
  Label12 = new LinkLabel(QStringLiteral("E-Mail an uns senden"), GroupBox3);
  Label12->setGeometry(38, 57, 300, 18);

  BitBtn1 = MakeBitBtn(this, QStringLiteral("Bildquellen"), QStringLiteral("glyph-sources.png"));
  BitBtn1->setGeometry(12, 418, 150, 32);
  BitBtn7 = MakeBitBtn(this, QStringLiteral("weiter"), QStringLiteral("glyph-continue.png"),
                       PictureSide::kRight);
  // Right-aligned: 485 - 12 - 106 = 367, so the button ends 12 pixels before the right edge.
  BitBtn7->setGeometry(kWidth - 12 - 106, 418, 106, 32);
  BitBtn7->setDefault(true);

  // The globe and the homepage link share one handler, so both open the homepage the same way.
  connect(AniIcon7, &ClickablePicture::clicked, this, &AboutForm::Label9Click);
  connect(Label9, &LinkLabel::clicked, this, &AboutForm::Label9Click);
  connect(Label12, &LinkLabel::clicked, this, &AboutForm::Label12Click);
  connect(BitBtn1, &QPushButton::clicked, this, &AboutForm::BitBtn1Click);
  connect(BitBtn7, &QPushButton::clicked, this, &AboutForm::BitBtn7Click);
}

AboutForm::~AboutForm() {
  app_.about_form = nullptr;
}

void AboutForm::ApplyTexts() {
  setWindowTitle(app_.Text(kCaption));
  Label11->setText(app_.Text(kCaption));
  BitBtn1->setText(app_.Text(kPictureSourcesText));
  GroupBox3->setTitle(app_.Text(kSupportGroup));
  BitBtn7->setText(app_.Text(kContinue));
  Label9->setText(app_.Text(kHomepageLink));
  Label12->setText(app_.Text(kMailLink));
}

void AboutForm::showEvent(QShowEvent* event) {
  // Refilling on every show picks up a language changed since the last one.
  FormShow();
  // The globe turns only while it can be seen: the program idles in the tray most of the day.
  AniIcon7Movie.start();
  QDialog::showEvent(event);
}

void AboutForm::hideEvent(QHideEvent* event) {
  // The next showEvent restarts the movie, so it runs only while the window is shown.
  AniIcon7Movie.stop();
  QDialog::hideEvent(event);
}

void AboutForm::FormShow() {
  const struct {
    int row;
    QString title;
    QString value;
  } rows[] = {
      {1, app_.Text(kVersionTitle), QString::fromLatin1(kProgramVersion)},
      {3, app_.Text(kCopyrightTitle), QString::fromLatin1(kCopyrightYears)},
      {4, app_.Text(kMakerTitle), QString::fromLatin1(kMakerName)},
      {5, app_.Text(kLanguageTitle), app_.Text(kLanguageName)},
      {6, app_.Text(kLicenceTitle), app_.Text(kLicence)},
  };
  // Only rows 1 and 3 to 6 get text; the other rows of both grids are never written here.
  for (const auto& row : rows) {
    StringGrid1->item(row.row, 0)->setText(row.title);
    StringGrid2->item(row.row, 0)->setText(row.value);
  }
}

void AboutForm::Label9Click() {
  // Without a main window the click does nothing.
  if (app_.main_window != nullptr) app_.main_window->SpeedButton8Click();
}

void AboutForm::Label12Click() {
  ShellOpen(app_.platform, "mailto:" + app_.translator.GetText(kSupportAddress));
}

void AboutForm::BitBtn1Click() {
  // The flag must be set before Navigate, so that exactly this page loads inside the window; links
  // followed from it then open outside.
  BrowserForm& browser = *app_.browser_form;
  browser.PassFirstNavigation = true;
  browser.WebBrowser1->Navigate(app_.Text(kPictureSourcesAddress));
  browser.exec();
}

void AboutForm::BitBtn7Click() {
  accept();
}

}  // namespace zelko
