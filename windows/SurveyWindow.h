#pragma once
// TFormSurvey, the removal survey: a resizable window filled by a browser control, the main
// window of a run started for the survey. The survey page ends it by leading to an address
// that holds "clearall" or "close" (in any case); closing its frame ends the program too.

#include <QCloseEvent>
#include <QString>
#include <QWidget>

#include "app/AppContext.h"
#include "app/BrowserControl.h"

namespace zelko {

class FormSurvey : public QWidget {
  Q_OBJECT

 public:
  explicit FormSurvey(AppContext& app);

  BrowserControl* WebBrowser1;

  // --- Event handlers
  // An address holding one of the closing words is refused; any other loads in the window.
  void WebBrowser1BeforeNavigate2(const QString& url, bool& cancel);
  // The refused address closes the window.
  void NavigationCancelled(const QString& url);

 protected:
  // The window is the run's main window: its closing ends the message loop.
  void closeEvent(QCloseEvent* event) override;
};

// True when the address holds "clearall" or "close", compared without case.
bool IsSurveyClosingAddress(const QString& url);

}  // namespace zelko
