/*
 * Runs the program from reading its first argument to the end of its event loop. The clean-up mode
 * returns before anything else. Otherwise, any running instance is asked to close, and the data
 * folder and language are prepared before the Qt application is made. The platform's events reach
 * the loop through a socket notifier, and Qt's events are run through the platform's message pump.
 * One AppContext then serves either the survey or the normal start, and both end in
 * QApplication::exec.
 */
#include "app/RunZelko.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/AnsiText.h"
#include "app/AppContext.h"
#include "app/BrowserHost.h"
#include "app/StartSequence.h"
#include "app/TerminationSignals.h"
#include "balloon/BaloonForm.h"
#include "library/AddImageWindow.h"
#include "library/MainWindow.h"
#include "library/ProgramFolders.h"
#include "library/QueryWindow.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageForm.h"
#include "localisation/WindowTexts.h"
#include "settings/SettingsWindow.h"
#include "windows/AboutWindow.h"
#include "windows/BrowserWindow.h"
#include "windows/QuestionDialog.h"
#include "windows/SplashWindow.h"
#include "windows/StatusWindow.h"
#include "windows/SurveyWindow.h"
#include "windows/WelcomeWindow.h"

namespace zelko {

namespace {

constexpr char kBrowserHelper[] = "zelko-browser";
constexpr int kSurveyQuestion = 88;
constexpr int kSurveyAddress = 89;
constexpr int kStartingText = 0;

// The removal survey: asked, and with Yes the survey page runs as the main window.
int RunSurvey(AppContext& app) {
  // Any answer but Yes, including closing the box, ends the program with 0 without showing a
  // window.
  if (QMessageBox::question(nullptr, app.Text(1), app.Text(kSurveyQuestion),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return 0;
  }
  FormSurvey survey(app);
  survey.setWindowTitle(app.Text(1));
  survey.WebBrowser1->Navigate(app.Text(kSurveyAddress));
  survey.show();
  return QApplication::exec();
}

int RunNormalStart(AppContext& app) {
  MainWindow form1(app);
  // The splash is held by pointer only so that it can go away once every window exists, before the
  // language chooser shows.
  auto splash = std::make_unique<SplashForm>();
  splash->ShowWithText(app.Text(kStartingText));
  QueryForm query_form(app);
  SettingsWindow settings_form(app);
  LanguageForm language_form(app);
  WelcomeForm welcome_form(app);
  QuestionDialogForm question_dialog(app);
  AboutForm about_form(app);
  BrowserForm browser_form(app);
  AddImageForm add_image_form(app);
  StatusForm status_form(app);
  BaloonForm baloon_form(app.platform, app.translator,
                         [&form1](const std::string& path) { form1.InsertPicture(path); });
  // app keeps a raw pointer to a form on this frame, which stays valid only until this function
  // returns.
  app.baloon_form = &baloon_form;
  splash.reset();
  FollowLanguageSwitches(app);
  // A signal closes the program through the main window, as its menu does; the handlers stay
  // installed until this function returns.
  TerminationSignals termination([&form1] { form1.CloseProgram(); });

  language_form.ShowChooser();
  // A close request (or a signal) that came while the chooser waited has ended the program.
  if (form1.QuitRequested) return 0;
  ApplyWindowTexts(app);
  RefreshCategories(app);
  // The window is placed (and shown or not) one second from now.
  form1.StartPlacementTimer();
  return QApplication::exec();
}

}  // namespace

int RunZelko(int argc, char** argv, Platform& platform) {
  const std::string first_argument = argc > 1 ? argv[1] : "";
  const StartMode mode = StartModeOf(first_argument);
  if (mode == StartMode::kCleanUp) {
    RunCleanUp(platform);
    return 0;
  }
  // The hold lives to the end of RunZelko, so the mutex is kept through the whole message loop; an
  // empty hold does not stop the start.
  const std::unique_ptr<MutexHold> single_instance = TakeOverFromRunningInstance(platform);
  try {
    PrepareDataFolder(platform);
    InstallLanguageAtStart(platform);

    // Made only after the data folder and language are in place; a std::exception before or after
    // this point ends in the catch below with 1.
    QApplication application(argc, argv);
    // The main window's closing ends the program, not the last window's (it is mostly hidden).
    QApplication::setQuitOnLastWindowClosed(false);
    // Set only once the QApplication exists, because processEvents needs one.
    platform.SetMessagePump([] { QCoreApplication::processEvents(); });
    std::unique_ptr<QSocketNotifier> platform_events;
    // A negative descriptor means the platform has no events to watch, and nothing is connected.
    if (const int fd = platform.EventFileDescriptor(); fd >= 0) {
      platform_events = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(platform_events.get(), &QSocketNotifier::activated,
                       [&platform] { platform.DispatchEvents(); });
    }

    const ProgramFolders folders = ProgramFoldersOf(platform.ProgramFile());
    // The browser helper is looked for in the program file's folder.
    BrowserHost browsers(FromPath(folders.ExeFolder + kBrowserHelper),
                         BrowserHost::DefaultIdleMs());
    AppContext app(platform, first_argument, browsers);
    try {
      app.translator.InitTranslation(kAppName);
    } catch (const std::exception&) {
      // An unreadable language file leaves the texts read so far; the program still starts.
    }
    // Both starts share one app, translator and browser host; the exit code is the one returned by
    // the chosen start.
    const int exit_code = mode == StartMode::kSurvey ? RunSurvey(app) : RunNormalStart(app);
    platform.SetMessagePump(nullptr);
    return exit_code;
  } catch (const std::exception& error) {
    std::cerr << "Zelko: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace zelko
