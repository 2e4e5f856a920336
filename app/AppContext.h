#pragma once
// What the windows of the running program share, each once for the whole run: the platform,
// the command line, the translation table, the mail-program definitions, the browser helper
// and the windows themselves, through which windows reach one another.

#include <QString>
#include <string>

#include "app/AnsiText.h"
#include "app/BrowserHost.h"
#include "localisation/TQuTrans2.h"
#include "mail/Maildefs.h"
#include "platform/Platform.h"

namespace zelko {

class MainWindow;
class SettingsWindow;
class WelcomeForm;
class AboutForm;
class BrowserForm;
class QuestionDialogForm;
class StatusForm;
class QueryForm;
class AddImageForm;
class BaloonForm;

class AppContext {
 public:
  AppContext(Platform& platform, std::string first_argument, BrowserHost& browsers)
      : platform(platform),
        first_argument(std::move(first_argument)),
        translator(platform),
        browsers(browsers) {}

  Platform& platform;
  const std::string first_argument;  // empty when there is none
  Translator translator;
  MailDefs mail_defs;
  BrowserHost& browsers;

  MainWindow* main_window = nullptr;
  SettingsWindow* settings_window = nullptr;
  WelcomeForm* welcome_form = nullptr;
  AboutForm* about_form = nullptr;
  BrowserForm* browser_form = nullptr;
  QuestionDialogForm* question_dialog = nullptr;
  StatusForm* status_form = nullptr;
  QueryForm* query_form = nullptr;
  AddImageForm* add_image_form = nullptr;
  BaloonForm* baloon_form = nullptr;

  // Text number n of the active language, for a window.
  QString Text(int number) const { return FromAnsi(translator.GetText(number)); }
};

}  // namespace zelko
