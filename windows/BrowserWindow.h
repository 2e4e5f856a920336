#pragma once
// TBrowserForm, the web page window: one page in a browser control above a strip with the
// "weiter" button. The page the caller navigates to loads inside the window; every link the
// user follows from there opens in the user's own browser instead.

#include <QDialog>
#include <QPushButton>
#include <QString>

#include "app/AppContext.h"
#include "app/BrowserControl.h"

namespace zelko {

class BrowserForm : public QDialog {
  Q_OBJECT

 public:
  explicit BrowserForm(AppContext& app);
  ~BrowserForm() override;

  // --- Components
  BrowserControl* WebBrowser1;
  QPushButton* BitBtn7;  // "weiter"

  // --- State: lets the next navigation load inside the window; cleared by it.
  bool PassFirstNavigation = false;

  // Caption text 1, BitBtn7 text 43.
  void ApplyTexts();

  // --- Event handlers
  // The first navigation after PassFirstNavigation was set goes ahead; any other is refused.
  void WebBrowser1BeforeNavigate2(const QString& url, bool& cancel);
  // A refused navigation opens in the user's browser.
  void NavigationCancelled(const QString& url);
  void BitBtn7Click();

 private:
  AppContext& app_;
};

}  // namespace zelko
