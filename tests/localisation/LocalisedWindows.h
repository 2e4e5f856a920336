#pragma once
// The program's translated windows, created as the start creates them, for a fake user with a
// data folder and a program folder, on Qt's offscreen platform.

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/AppContext.h"
#include "app/BrowserHost.h"
#include "balloon/BaloonForm.h"
#include "library/AddImageWindow.h"
#include "library/MainWindow.h"
#include "localisation/WindowTexts.h"
#include "settings/SettingsWindow.h"
#include "tests/localisation/LanguageFixture.h"
#include "windows/AboutWindow.h"
#include "windows/BrowserWindow.h"
#include "windows/QuestionDialog.h"
#include "windows/WelcomeWindow.h"

namespace zelko::test {

class LocalisedWindows : public LanguageFixture {
 protected:
  // A language file holding the texts {number: text}, in the format of the shipped ones.
  static std::string LanguageFileOf(const std::map<int, std::string>& texts) {
    std::string file;
    for (const auto& [number, text] : texts) {
      file += "[" + std::to_string(number) + "]\r\n" + text + "\r\n";
    }
    return file + "[END]\r\n";
  }

  // The windows of a start with the first argument, with the table of the data folder's (or
  // program folder's) Zelko.def loaded and language switches followed.
  void CreateWindows(const std::string& first_argument = "") {
    DestroyWindows();
    app_ = std::make_unique<AppContext>(platform, first_argument, browsers_);
    app_->translator.InitTranslation("Zelko");
    main_ = std::make_unique<MainWindow>(*app_);
    settings_ = std::make_unique<SettingsWindow>(*app_);
    welcome_ = std::make_unique<WelcomeForm>(*app_);
    question_ = std::make_unique<QuestionDialogForm>(*app_);
    about_ = std::make_unique<AboutForm>(*app_);
    browser_ = std::make_unique<BrowserForm>(*app_);
    add_image_ = std::make_unique<AddImageForm>(*app_);
    baloon_ = std::make_unique<BaloonForm>(platform, app_->translator, [](const std::string&) {});
    app_->baloon_form = baloon_.get();
    FollowLanguageSwitches(*app_);
  }

  // The windows of an earlier CreateWindows go, in the reverse order of their making.
  void DestroyWindows() {
    baloon_.reset();
    add_image_.reset();
    browser_.reset();
    about_.reset();
    question_.reset();
    welcome_.reset();
    settings_.reset();
    main_.reset();
    app_.reset();
  }

  // The name of the node selected in the tree; empty when none is.
  static QString Selected(const QTreeWidget* tree) {
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
  }

  // Runs the steps as soon as the condition holds while a modal window runs; after five
  // seconds without it, the condition is reported and the active modal window closed. The
  // watch ends with its owner.
  static void WhenTrue(QObject* owner, std::function<bool()> condition,
                       std::function<void()> steps) {
    auto* poll = new QTimer(owner);
    const auto started = std::chrono::steady_clock::now();
    QObject::connect(poll, &QTimer::timeout, [=] {
      const bool timed_out = std::chrono::steady_clock::now() - started > std::chrono::seconds(5);
      if (!condition() && !timed_out) return;
      poll->stop();
      poll->deleteLater();
      if (timed_out) {
        ADD_FAILURE() << "the awaited window state never came";
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          dialog->done(QDialog::Rejected);
        }
        return;
      }
      steps();
    });
    poll->start(10);
  }

  BrowserHost browsers_{QStringLiteral("/nonexistent/zelko-browser"), 1000};
  std::unique_ptr<AppContext> app_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<SettingsWindow> settings_;
  std::unique_ptr<WelcomeForm> welcome_;
  std::unique_ptr<QuestionDialogForm> question_;
  std::unique_ptr<AboutForm> about_;
  std::unique_ptr<BrowserForm> browser_;
  std::unique_ptr<AddImageForm> add_image_;
  std::unique_ptr<BaloonForm> baloon_;
};

}  // namespace zelko::test
