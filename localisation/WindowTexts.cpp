#include "localisation/WindowTexts.h"

#include <QObject>
#include <exception>

#include "balloon/BaloonForm.h"
#include "library/AddImageWindow.h"
#include "library/Catalogue.h"
#include "library/MainWindow.h"
#include "settings/SettingsWindow.h"
#include "windows/AboutWindow.h"
#include "windows/BrowserWindow.h"
#include "windows/QuestionDialog.h"
#include "windows/WelcomeWindow.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

void ApplyMainWindowTexts(AppContext& app, MainWindow& form) {
  form.Gruppenlabel1->setText(app.Text(6));
  form.TODOshow1->setText(app.Text(26));
  form.TODOWebsite1->setText(app.Text(28));
  form.TODOClose1->setText(app.Text(29));
  form.CoolBar1BandText->setText(app.Text(1));
  form.setWindowTitle(app.Text(2));
  form.SpeedButton9->setText(app.Text(31));   // information
  form.SpeedButton6->setText(app.Text(32));   // help
  form.SpeedButton8->setText(app.Text(33));   // homepage
  form.SpeedButton2->setText(app.Text(35));   // settings
  form.SpeedButton11->setText(app.Text(37));  // quit
  form.SpeedButton3->setText(app.Text(69));   // add pictures
  form.Label1->setText(app.Text(70));         // balloon section
  form.Label3->setText(app.Text(72));         // favourites section
  form.SpeedButton4->setText(app.Text(71));   // balloon mode
  form.SpeedButton5->setText(app.Text(73));   // favourites page
  form.SpeedButton7->setText(app.Text(74));   // favourites mode
  form.SpeedButton10->setText(app.Text(80));  // add a category
  form.SpeedButton12->setText(app.Text(81));  // delete mode
  form.FitToolBar();
  FitButtonRow({form.SpeedButton4});
  FitButtonRow({form.SpeedButton5, form.SpeedButton7});
}

void ApplySettingsTexts(AppContext& app, SettingsWindow& form) {
  form.setWindowTitle(app.Text(1));
  form.GroupBox1->setTitle(app.Text(45));  // mail program
  form.GroupBox2->setTitle(app.Text(48));  // further settings
  form.GroupBox3->setTitle(app.Text(50));  // language
  form.BitBtn1->setText(app.Text(47));     // update the list
  form.BitBtn2->setText(app.Text(51));     // welcome window
  form.BitBtn3->setText(app.Text(43));     // continue
  form.Label1->setText(app.Text(49));      // start with the desktop
  SetMemoText(form.Memo1, app.Text(46));
}

}  // namespace

void SetMemoText(QPlainTextEdit* memo, const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  memo->clear();
  memo->setPlainText(lines);
}

void ApplyWindowTexts(AppContext& app) {
  if (app.main_window != nullptr) ApplyMainWindowTexts(app, *app.main_window);
  if (app.about_form != nullptr) app.about_form->ApplyTexts();
  if (app.browser_form != nullptr) app.browser_form->ApplyTexts();
  if (app.question_dialog != nullptr) app.question_dialog->ApplyTexts();
  if (app.settings_window != nullptr) ApplySettingsTexts(app, *app.settings_window);
  if (app.welcome_form != nullptr) app.welcome_form->ApplyTexts();
  if (app.add_image_form != nullptr) {
    // The heading is the main window's, whatever the table says at this point.
    app.add_image_form->ApplyTexts(
        app.main_window != nullptr ? app.main_window->Gruppenlabel1->text() : app.Text(6));
  }
  if (app.baloon_form != nullptr) app.baloon_form->ApplyTexts();
}

void RefreshCategories(AppContext& app) {
  if (app.main_window == nullptr || app.add_image_form == nullptr) return;
  MainWindow& main = *app.main_window;
  try {
    LoadCatalogue(app.platform, main.Categories);
  } catch (const std::exception&) {
    // The trees show the categories read before the failure.
  }
  FillCategoryTrees(main, *app.add_image_form);
  SelectFirstCategories(main, *app.add_image_form);
}

void ShowInstalledLanguage(AppContext& app) {
  ApplyWindowTexts(app);
  RefreshCategories(app);
}

void FollowLanguageSwitches(AppContext& app) {
  SettingsWindow* settings = app.settings_window;
  if (settings == nullptr) return;
  QObject::connect(settings, &SettingsWindow::LanguageSwitched, settings,
                   [&app] { ShowInstalledLanguage(app); });
}

}  // namespace zelko
