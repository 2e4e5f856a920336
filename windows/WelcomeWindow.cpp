/*
 * Builds the welcome dialog with a fixed 478 × 394 client area from absolutely placed widgets and
 * German default texts. ApplyTexts later replaces those texts with the numbered texts of the app
 * context. The form registers itself in the app context for its lifetime and connects to the
 * settings window's WelcomeRequested signal, so ShowWelcome can reopen it. Its continue button
 * writes the check box into the main window's settings. Only on the start path does it then hand
 * on to the first-run settings, and OpenedFromSettings tells the two paths apart.
 */
#include "windows/WelcomeWindow.h"

#include <QApplication>

#include "library/MainWindow.h"
#include "localisation/WindowTexts.h"
#include "settings/SettingsWindow.h"

namespace zelko {

namespace {

constexpr int kWidth = 478;
constexpr int kHeight = 394;

// Indices into the app's text table, read by ApplyTexts; they are not in display order.
constexpr int kCaption = 1;
constexpr int kUsageGroup = 57;
constexpr int kProcedureGroup = 58;
constexpr int kShowAgain = 59;
constexpr int kContinue = 43;
constexpr int kUsageText = 60;
constexpr int kProcedureText = 61;

// Shown until ApplyTexts runs; each \n starts a new line in the memo.
const char16_t kUsageDefault[] =
    u"Zelko fügt Smilies und kleine Bilder mit einem Klick in die E-Mail ein, die Sie gerade "
    u"schreiben.\nZelko läuft im Hintergrund und wartet als Symbol im Infobereich neben der "
    u"Uhr. Ein Klick auf das Symbol oder die Tasten Strg+Alt+S holen das Zelko-Fenster hervor.";
const char16_t kProcedureDefault[] =
    u"1. Schreiben Sie Ihre E-Mail wie gewohnt in Ihrem E-Mail-Programm.\n"
    u"2. Holen Sie Zelko hervor und wählen Sie links eine Kategorie.\n"
    u"3. Klicken Sie auf ein Bild: Zelko fügt es an der Schreibmarke in Ihre E-Mail ein.";

// A read-only text without a frame, on the window's white.
QPlainTextEdit* MakeMemo(QWidget* parent, const QString& text) {
  auto* memo = new QPlainTextEdit(text, parent);
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette colours = memo->palette();
  colours.setColor(QPalette::Base, Qt::white);
  memo->setPalette(colours);
  return memo;
}

}  // namespace

WelcomeForm::WelcomeForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  // The destructor clears this again, so the context does not keep pointing at a destroyed form.
  app_.welcome_form = this;
  setWindowTitle(QStringLiteral("Zelko"));
  // Fixes the size first; all geometries below are absolute pixel positions inside that 478 × 394
  // area.
  SetFixedClientArea(this, kWidth, kHeight);

  Image1 = new QLabel(this);
  Image1->setGeometry(5, 5, 467, 41);
  Image1->setPixmap(WindowPicture(QStringLiteral("welcome-header.png")));

  GroupBox1 = new QGroupBox(QStringLiteral("Nutzung: "), this);
  GroupBox1->setGeometry(8, 54, 462, 128);
  Memo1 = MakeMemo(GroupBox1, QString::fromUtf16(kUsageDefault));
  Memo1->setGeometry(10, 22, 366, 98);
  Image2 = new QLabel(GroupBox1);
  Image2->setGeometry(386, 32, 64, 64);
  Image2->setPixmap(WindowPicture(QStringLiteral("welcome-tray.png")));

  GroupBox2 = new QGroupBox(QStringLiteral("Vorgehen: "), this);
  GroupBox2->setGeometry(8, 190, 462, 128);
  Memo2 = MakeMemo(GroupBox2, QString::fromUtf16(kProcedureDefault));
  Memo2->setGeometry(10, 22, 442, 98);

  // Never preset from the setting: it starts unticked and keeps what the user sets.
  CheckBox2 = new QCheckBox(this);
  CheckBox2->setGeometry(12, 336, 18, 18);
  Label1 =
      new LinkLabel(QString::fromUtf16(u"Diesen Schirm beim nächsten Start wieder anzeigen"), this);
  Label1->setGeometry(34, 336, 330, 18);

  BitBtn3 = MakeBitBtn(this, QStringLiteral("weiter"), QStringLiteral("glyph-continue.png"),
                       PictureSide::kRight);
  BitBtn3->setGeometry(362, 350, 106, 32);
  BitBtn3->setDefault(true);

  connect(Label1, &LinkLabel::clicked, this, &WelcomeForm::Label1Click);
  connect(BitBtn3, &QPushButton::clicked, this, &WelcomeForm::BitBtn3Click);
  // The settings dialog is created first; its button opens this window as from the settings.
  if (app_.settings_window != nullptr) {
    connect(app_.settings_window, &SettingsWindow::WelcomeRequested, this,
            &WelcomeForm::ShowWelcome);
  }
}

WelcomeForm::~WelcomeForm() {
  app_.welcome_form = nullptr;
}

void WelcomeForm::ApplyTexts() {
  setWindowTitle(app_.Text(kCaption));
  GroupBox1->setTitle(app_.Text(kUsageGroup));
  GroupBox2->setTitle(app_.Text(kProcedureGroup));
  Label1->setText(app_.Text(kShowAgain));
  BitBtn3->setText(app_.Text(kContinue));
  SetMemoText(Memo1, app_.Text(kUsageText));
  SetMemoText(Memo2, app_.Text(kProcedureText));
}

void WelcomeForm::ShowWelcome() {
  // Once set it stays set, so from then on BitBtn3Click only closes the window.
  OpenedFromSettings = true;
  // Opened from the modal settings dialog, the window would get no input beside it: it joins
  // the modal windows then, above the dialog. From the main window it blocks nothing.
  if (!isVisible()) {
    // Modality is changed only while the window is hidden, because in Qt a change on a visible
    // window has no effect until it is shown again.
    setWindowModality(QApplication::activeModalWidget() != nullptr ? Qt::ApplicationModal
                                                                   : Qt::NonModal);
  }
  show();
  raise();
  activateWindow();
}

void WelcomeForm::Label1Click() {
  CheckBox2->toggle();
}

void WelcomeForm::BitBtn3Click() {
  if (app_.main_window != nullptr) {
    // Without a main window the choice is dropped, not stored.
    app_.main_window->WindowSettings.WelcomeScreenOn = CheckBox2->isChecked();
  }
  // Hidden first, so the window is off the screen while the first-run settings come up.
  hide();
  if (!OpenedFromSettings && app_.settings_window != nullptr) {
    app_.settings_window->ShowFirstRunSettings();
  }
  // Ends a modal exec() with Accepted; for a window shown without blocking it only hides it.
  accept();
}

}  // namespace zelko
