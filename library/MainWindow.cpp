/*
 * Builds and drives the main window: the constructor wires the tray icon, hot key and timers,
 * loads the settings and mail definitions, and starts the close-request and icon timers. Showing
 * the window starts a one-second timer whose first run places the window from the settings and
 * decides from the start switch whether it shows at all. The close box only hides the window; the
 * program ends only once QuitRequested is set, through CloseProgram or a close arriving while
 * hidden, and each such end deletes the page file and saves the settings.
 */
#include "library/MainWindow.h"
#include "windows/WindowLook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <filesystem>
#include <vector>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "library/PicturePages.h"
#include "localisation/LanguageFiles.h"
#include "settings/SettingsWindow.h"
#include "windows/AboutWindow.h"
#include "windows/QuestionDialog.h"
#include "windows/WelcomeWindow.h"

namespace zelko {

namespace {

constexpr int kHotKeyId = 2306;
constexpr std::uint8_t kHotKeyLetterS = 0x53;
constexpr int kTimerIntervalMs = 1000;
constexpr int kBlinkTick = 5;
constexpr int kLastBlinkTick = 30;
constexpr int kCloseQuestion = 8;
constexpr int kHomepageAddress = 3;

}  // namespace

MainWindow::MainWindow(AppContext& app) : app_(app) {
  // The destructor resets this to null, so the pointer is set only while this window lives.
  app_.main_window = this;
  setWindowTitle(QStringLiteral("Zelko"));
  BuildLayout();
  BuildTray();

  app_.platform.SetHotKeyHandler([this](int id) {
    if (id == kHotKeyId) WMHotKey();
  });
  // A key another program holds already leaves the hot key without effect.
  app_.platform.RegisterHotKey(kHotKeyId, kHotKeyAlt | kHotKeyControl, kHotKeyLetterS);

  Folders = ProgramFoldersOf(app_.platform.ProgramFile());
  WindowSettings.ReadSettings(DataFile(kSettingsFileName));
  app_.mail_defs.LoadMailDefs(DataFile(kMailDefsFileName));

  Timer1.setInterval(kTimerIntervalMs);
  Timer3.setInterval(kTimerIntervalMs);
  Timer4.setInterval(kTimerIntervalMs);
  ConnectHandlers();
  Timer3.start();
  Timer4.start();
}

MainWindow::~MainWindow() {
  app_.platform.UnregisterHotKey(kHotKeyId);
  app_.platform.SetHotKeyHandler(nullptr);
  app_.main_window = nullptr;
}

void MainWindow::ConnectHandlers() {
  ConnectEditingHandlers();
  connect(&Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
  connect(&Timer3, &QTimer::timeout, this, &MainWindow::Timer3Timer);
  connect(&Timer4, &QTimer::timeout, this, &MainWindow::Timer4Timer);
  connect(TrayIcon1, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
              TrayIcon1Click();
            }
          });
  connect(TODOshow1, &QAction::triggered, this, &MainWindow::TrayIcon1Click);
  connect(TODOWebsite1, &QAction::triggered, this, &MainWindow::TODOWebsite1Click);
  connect(TODOClose1, &QAction::triggered, this, &MainWindow::TODOClose1Click);
  connect(SpeedButton4, &QToolButton::clicked, this, &MainWindow::SpeedButton4Click);
  connect(SpeedButton6, &QToolButton::clicked, this, &MainWindow::SpeedButton6Click);
  connect(SpeedButton7, &QToolButton::clicked, this, &MainWindow::SpeedButton7Click);
  connect(SpeedButton8, &QToolButton::clicked, this, &MainWindow::SpeedButton8Click);
  connect(SpeedButton11, &QToolButton::clicked, this, &MainWindow::SpeedButton11Click);
  connect(SpeedButton12, &QToolButton::clicked, this, &MainWindow::SpeedButton12Click);
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { app_.settings_window->exec(); });
  connect(SpeedButton9, &QToolButton::clicked, this, [this] { app_.about_form->exec(); });
  connect(Image1, &QToolButton::clicked, this, [this] { app_.welcome_form->ShowWelcome(); });
  connect(TreeView1, &QTreeWidget::itemSelectionChanged, this, &MainWindow::TreeView1Change);
  connect(WebBrowser1, &BrowserControl::BeforeNavigate2, this,
          &MainWindow::WebBrowser1BeforeNavigate2);
  connect(WebBrowser1, &BrowserControl::NavigationCancelled, this, &MainWindow::PictureClicked);
}

std::string MainWindow::DataFile(const std::string& name) const {
  return GetDataFolder(app_.platform, kAppName) + name;
}

std::string MainWindow::PageFilePath() const {
  return PageFile(app_.platform);
}

// --- Showing, hiding and placing

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  StartPlacementTimer();
}

void MainWindow::StartPlacementTimer() {
  Timer1.start();
}

void MainWindow::Timer1Timer() {
  Timer1.stop();
  // Timer1 is stopped first so it fires once per showing. The flag lets only the first showing
  // apply the start settings, since ApplyStartSettings hides and shows the window and so starts
  // this timer again.
  if (!FirstShowPending) return;
  FirstShowPending = false;
  ApplyStartSettings();
}

void MainWindow::WMHotKey() {
  if (isVisible()) {
    hide();
  } else {
    show();
  }
  // Checked again after the toggle, so only a window that was just shown is raised and given
  // focus.
  if (isVisible()) {
    raise();
    activateWindow();
  }
}

void MainWindow::TrayIcon1Click() {
  show();
  raise();
  activateWindow();
}

void MainWindow::TODOWebsite1Click() {
  SpeedButton8Click();
}

void MainWindow::SpeedButton8Click() {
  ShellOpen(app_.platform, app_.translator.GetText(kHomepageAddress));
}

void MainWindow::SpeedButton6Click() {
  ShellOpenFile(app_.platform, FindDataFile(app_.platform, kAppName, kHelpFileName));
}

// --- Timers

void MainWindow::Timer3Timer() {
  // The request is an atom on the platform; deleting it before CloseProgram means it is acted on
  // once.
  if (!app_.platform.FindAtom(kCloseRequestAtom)) return;
  app_.platform.DeleteAtom(kCloseRequestAtom);
  CloseProgram();
}

void MainWindow::Timer4Timer() {
  // BlinkCounter runs from 0 to 30 and then wraps, so Image4 is chosen only at tick 5 of each 31,
  // once every 31 seconds at the one-second interval; setIcon is called only when the icon
  // actually changes.
  const QIcon& icon = BlinkCounter == kBlinkTick ? Image4 : Image2;
  if (icon.cacheKey() != TrayIcon1->icon().cacheKey()) TrayIcon1->setIcon(icon);
  ++BlinkCounter;
  if (!TrayIcon1->isVisible()) TrayIcon1->show();
  if (BlinkCounter > kLastBlinkTick) BlinkCounter = 0;
}

// --- Ending

void MainWindow::SpeedButton11Click() {
  if (AskCloseOrHide(app_, app_.Text(kCloseQuestion), false)) CloseProgram();
}

void MainWindow::TODOClose1Click() {
  if (AskCloseQuestion(app_, app_.Text(kCloseQuestion), false)) CloseProgram();
}

void MainWindow::CloseProgram() {
  // Set before close() so that closeEvent accepts the close instead of only hiding the window.
  QuitRequested = true;
  SaveOnExit();
  close();
}

void MainWindow::SaveOnExit() {
  std::error_code ignored;
  // The error_code overload keeps a missing page file from throwing, and the settings are saved
  // either way.
  std::filesystem::remove(PageFilePath(), ignored);
  app_.settings_window->SaveAllSettings();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!QuitRequested && !isVisible()) {
    // A close while hidden comes from the desktop (its session ending, for instance): the
    // program ends, and saves like any other end.
    QuitRequested = true;
    SaveOnExit();
  }
  // With the window visible, the close box finds QuitRequested false, hides the window and ignores
  // the event, so the program stays in the tray. CloseProgram sets the flag first, so its close()
  // is accepted and the event loop ends with code 0.
  const bool may_close = QuitRequested;
  if (isVisible()) hide();
  if (!may_close) {
    event->ignore();
    return;
  }
  event->accept();
  TrayIcon1->hide();
  QCoreApplication::exit(0);
}

// --- Settings

int MainWindow::ChosenMailDef() const {
  // The live choice is the settings dialog's selection, saved or not.
  if (app_.settings_window != nullptr) return app_.settings_window->SelectedMailDef();
  const int index = WindowSettings.ChosenMailDefIndex;
  // Without a settings window the stored index is checked against the loaded definitions: with 3
  // definitions, a stored 3 gives -1.
  return index >= 0 && index < static_cast<int>(app_.mail_defs.MailDefList.size()) ? index : -1;
}

void MainWindow::WriteWindowSettings() {
  const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
  WindowSettings.WriteSettings(
      DataFile(kSettingsFileName), {.left = x(), .top = y(), .width = width(), .height = height()},
      {.width = desktop.width(), .height = desktop.height()}, ChosenMailDef());
}

void MainWindow::ApplyStartSettings() {
  // "/firststart" shows the welcome dialog even when the welcome screen is off, then places the
  // window near the lower right corner and shows it. "/minime" leaves the window hidden in the
  // tray, and any other start shows it.
  hide();
  const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
  const WindowBounds bounds =
      WindowSettings.StartBounds({.width = desktop.width(), .height = desktop.height()});
  resize(bounds.width, bounds.height);
  MoveFrameTo(bounds.left, bounds.top);
  if (WindowSettings.WelcomeScreenOn || IsStartSwitch(app_.first_argument, "/firststart")) {
    app_.welcome_form->exec();  // its "weiter" leads on to the first-run settings
  }
  if (IsStartSwitch(app_.first_argument, "/firststart")) {
    PlaceForFirstStart();
  } else if (!IsStartSwitch(app_.first_argument, "/minime")) {
    show();
  }
}

void MainWindow::PlaceForFirstStart() {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  // For a 1920 by 1080 screen and a 600 by 400 window, the left edge is 1920 - 600 - 5 = 1315 and
  // the top is 1080 - 400 - 35 = 645.
  MoveFrameTo(screen.width() - width() - 5, screen.height() - height() - 35);
  app_.settings_window->CheckBox1->setChecked(true);  // its handler writes the entry at once
  show();
}

void MainWindow::MoveFrameTo(int left, int top) {
  // The stored place is the frame's. Before the window first exists on the desktop, Qt asks the
  // window manager to put the frame there; later it knows the frame's size itself.
  move(left, top);
}

// --- Messages

void MainWindow::Message(int text) {
  QMessageBox::information(this, QString::fromLatin1(kAppName), app_.Text(text));
}

bool MainWindow::Question(int text) {
  return QMessageBox::question(this, app_.Text(1), app_.Text(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::FitToolBar() {
  std::vector<QAbstractButton*> shown;
  for (QToolButton* button : {SpeedButton3, SpeedButton10, SpeedButton12, SpeedButton2,
                              SpeedButton9, SpeedButton6, SpeedButton11, SpeedButton8}) {
    if (!button->isHidden()) shown.push_back(button);
  }
  // Hidden buttons, such as SpeedButton8 from the start, are left out; with 7 shown and a spacing
  // of 2, the gaps take 2 * 6 = 12 pixels of Panel2's width.
  const int gaps = Panel2->layout()->spacing() * (static_cast<int>(shown.size()) - 1);
  FitButtonsInto(shown, Panel2->width() - gaps);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Panel2's resizes reach this method because BuildLayout installs this window as its event
  // filter; the event is then passed on unchanged.
  if (watched == Panel2 && event->type() == QEvent::Resize) FitToolBar();
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelko
