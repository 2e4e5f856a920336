#include "settings/SettingsWindow.h"

#include <QPixmap>
#include <QSignalBlocker>
#include <exception>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "library/MainWindow.h"
#include "localisation/LanguageChoice.h"
#include "settings/MailDefListUpdate.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kClientWidth = 552;
constexpr int kClientHeight = 308;
constexpr int kListUpdatedMessage = 30;
constexpr char kAutostartSwitch[] = " /minime";
const char16_t kMemoDefault[] =
    u"Bitte wählen Sie hier das Mailprogramm, mit dem Sie Ihre E-Mails schreiben. Fehlt es in "
    u"der Liste, aktualisieren Sie die Liste. Ist es dann noch immer nicht dabei, wählen Sie "
    u"„other / copy to clipboard“ und fügen Sie die Bilder selbst mit Strg+V ein.";

// The text of ComboBox1's entry for a definition; brackets also for an empty language.
QString MailDefEntry(const MailDef& def) {
  return FromAnsi(def.Name) + QStringLiteral(" (") + FromAnsi(def.Language) + QStringLiteral(")");
}

}  // namespace

SettingsWindow::SettingsWindow(AppContext& app) : QDialog(nullptr), app_(app) {
  app_.settings_window = this;
  BuildLayout();
  ConnectHandlers();
  // FormCreate. Ticking the box runs its handler, which finds the entry as it should be.
  FillMailDefCombo();
  try {
    if (AutostartExists(app_.platform, kAppName)) CheckBox1->setChecked(true);
  } catch (const std::exception&) {
    // An entry that cannot be read counts as absent; nothing is changed on its account.
  }
}

SettingsWindow::~SettingsWindow() {
  if (app_.settings_window == this) app_.settings_window = nullptr;
}

void SettingsWindow::BuildLayout() {
  setWindowTitle(QStringLiteral("Zelko"));
  // A name of its own on the desktop, so that tools and tests can tell it from the main window.
  setWindowRole(QStringLiteral("settings"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFixedClientArea(this, kClientWidth, kClientHeight);

  GroupBox1 = new QGroupBox(QStringLiteral("Mailprogramm "), this);
  GroupBox1->setGeometry(8, 8, 369, 196);
  Memo1 = new QPlainTextEdit(GroupBox1);
  Memo1->setGeometry(10, 22, 349, 92);
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo1->setPlainText(QString::fromUtf16(kMemoDefault));
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setGeometry(10, 120, 349, 26);
  BitBtn1 = MakeBitBtn(GroupBox1, QStringLiteral("Die Liste jetzt aktualisieren"), QString());
  BitBtn1->setGeometry(10, 154, 240, 30);

  GroupBox2 = new QGroupBox(QStringLiteral("Weitere Einstellungen "), this);
  GroupBox2->setGeometry(8, 212, 369, 50);
  CheckBox1 = new QCheckBox(GroupBox2);
  CheckBox1->setGeometry(10, 22, 20, 20);
  Label1 =
      new LinkLabel(QStringLiteral("Zelko beim Windowsstart automatisch mitstarten"), GroupBox2);
  Label1->setGeometry(32, 22, 327, 20);

  GroupBox3 = new QGroupBox(QStringLiteral("Sprache "), this);
  GroupBox3->setGeometry(385, 8, 159, 60);
  ComboBox2 = new QComboBox(GroupBox3);
  ComboBox2->setGeometry(10, 24, 139, 26);

  Image1 = new QLabel(this);
  Image1->setGeometry(385, 80, 159, 176);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(QPixmap(QStringLiteral(":/icons/zelko-48.png")));

  BitBtn2 = MakeBitBtn(this, QStringLiteral("Willkommensschirm anzeigen"), QString());
  BitBtn2->setGeometry(8, 270, 240, 30);
  BitBtn3 = MakeBitBtn(this, QStringLiteral("weiter"), QStringLiteral("glyph-continue.png"),
                       PictureSide::kRight);
  BitBtn3->setGeometry(424, 270, 120, 30);
  // Return anywhere in the dialog confirms; the other buttons only act when clicked.
  for (QPushButton* button : {BitBtn1, BitBtn2}) button->setAutoDefault(false);
  BitBtn3->setDefault(true);

  setTabOrder(ComboBox1, BitBtn1);
  setTabOrder(BitBtn1, CheckBox1);
  setTabOrder(CheckBox1, ComboBox2);
  setTabOrder(ComboBox2, BitBtn2);
  setTabOrder(BitBtn2, BitBtn3);
}

void SettingsWindow::ConnectHandlers() {
  connect(CheckBox1, &QCheckBox::toggled, this, &SettingsWindow::CheckBox1Click);
  connect(Label1, &LinkLabel::clicked, this, &SettingsWindow::Label1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &SettingsWindow::BitBtn1Click);
  connect(ComboBox2, &QComboBox::activated, this, &SettingsWindow::ComboBox2Change);
  connect(BitBtn2, &QPushButton::clicked, this, &SettingsWindow::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &SettingsWindow::BitBtn3Click);
}

// --- The mail-program list

void SettingsWindow::FillMailDefCombo() {
  ComboBox1->clear();
  for (const MailDef& def : app_.mail_defs.MailDefList) ComboBox1->addItem(MailDefEntry(def));
  const int stored = app_.main_window->WindowSettings.ChosenMailDefIndex;
  ComboBox1->setCurrentIndex(stored >= 0 && stored < ComboBox1->count() ? stored : -1);
}

int SettingsWindow::SelectedMailDef() const {
  return ComboBox1->currentIndex();
}

std::optional<MailDef> SettingsWindow::CurrentMailDef() const {
  const int index = SelectedMailDef();
  if (index < 0 || index >= static_cast<int>(app_.mail_defs.MailDefList.size())) {
    return std::nullopt;
  }
  return app_.mail_defs.MailDefList[static_cast<std::size_t>(index)];
}

void SettingsWindow::UpdateMailDefList() {
  // The download lets clicks through; a second update must not start inside the first.
  BitBtn1->setEnabled(false);
  const std::string data_folder = GetDataFolder(app_.platform, kAppName);
  RefreshMailDefList(app_.platform, app_.mail_defs, data_folder,
                     ReadUpdateServer(data_folder + kSettingsFileName));
  FillMailDefCombo();
  BitBtn1->setEnabled(true);
  // The same message whatever happened.
  ShowMessage(this, app_.Text(kListUpdatedMessage));
}

// --- Autostart and saving

void SettingsWindow::ApplyAutostart() {
  try {
    const bool present = AutostartExists(app_.platform, kAppName);
    if (CheckBox1->isChecked() != present) {
      SetAutostart(app_.platform, kAppName, app_.platform.ProgramFile() + kAutostartSwitch,
                   CheckBox1->isChecked());
    }
  } catch (const std::exception&) {
    // An entry that cannot be read is left as it is rather than overwritten blindly.
  }
}

void SettingsWindow::SaveAllSettings() {
  ApplyAutostart();
  app_.main_window->WriteWindowSettings();
}

// --- Showing and closing

void SettingsWindow::SetFullForm(bool full) {
  GroupBox2->setVisible(full);
  GroupBox3->setVisible(full);
  BitBtn2->setVisible(full);
}

void SettingsWindow::ShowFirstRunSettings() {
  SetFullForm(false);
  exec();
}

void SettingsWindow::showEvent(QShowEvent* event) {
  FillLanguageCombo();
  ComboBox1->setFocus();
  QDialog::showEvent(event);
}

void SettingsWindow::done(int result) {
  SetFullForm(true);
  QDialog::done(result);
}

void SettingsWindow::FillLanguageCombo() {
  // Filling and selecting here is no pick of the user's.
  const QSignalBlocker quiet(ComboBox2);
  ComboBox2->clear();
  language_names_ = LanguageNames(app_.translator);
  for (const std::string& name : language_names_) ComboBox2->addItem(FromAnsi(name));
  ComboBox2->setCurrentIndex(
      LanguageInForceIndex(language_names_, app_.translator.CurrentLanguageName()));
}

// --- Event handlers

void SettingsWindow::CheckBox1Click() {
  ApplyAutostart();
}

void SettingsWindow::Label1Click() {
  CheckBox1->toggle();
}

void SettingsWindow::BitBtn1Click() {
  UpdateMailDefList();
}

void SettingsWindow::ComboBox2Change(int index) {
  if (index < 0 || index >= static_cast<int>(language_names_.size())) return;
  bool switched = false;
  try {
    switched = SwitchLanguage(app_.platform, app_.translator,
                              language_names_[static_cast<std::size_t>(index)]);
  } catch (const std::exception&) {
    switched = true;  // the new table is in place, holding what could be read
  }
  if (switched) emit LanguageSwitched();
}

void SettingsWindow::BitBtn2Click() {
  emit WelcomeRequested();
}

void SettingsWindow::BitBtn3Click() {
  accept();
  app_.main_window->WriteWindowSettings();
}

}  // namespace zelko
