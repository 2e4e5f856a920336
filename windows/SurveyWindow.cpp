/*
 * Builds the survey window around one shown browser control and ends the program when the survey
 * page leads to a closing address. The control's BeforeNavigate2 refuses such an address, its
 * NavigationCancelled then closes the window, and closeEvent quits the application's message loop.
 */
#include "windows/SurveyWindow.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kOuterWidth = 745;
constexpr int kOuterHeight = 546;

}  // namespace

bool IsSurveyClosingAddress(const QString& url) {
  // Plain substring tests: the word anywhere in the address, also inside a longer word or the
  // query, refuses it.
  return url.contains(QLatin1String("clearall"), Qt::CaseInsensitive) ||
         url.contains(QLatin1String("close"), Qt::CaseInsensitive);
}

FormSurvey::FormSurvey(AppContext& app) : QWidget(nullptr, Qt::Window) {
  setWindowTitle(QStringLiteral("Zelko"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  WebBrowser1 = new BrowserControl(app.browsers, BrowserControl::Kind::kShown, this);
  layout->addWidget(WebBrowser1);
  SetOuterSize(this, kOuterWidth, kOuterHeight);
  CentreOnScreen(this);

  connect(WebBrowser1, &BrowserControl::BeforeNavigate2, this,
          &FormSurvey::WebBrowser1BeforeNavigate2);
  connect(WebBrowser1, &BrowserControl::NavigationCancelled, this,
          &FormSurvey::NavigationCancelled);
}

void FormSurvey::WebBrowser1BeforeNavigate2(const QString& url, bool& cancel) {
  cancel = IsSurveyClosingAddress(url);
}

void FormSurvey::NavigationCancelled(const QString&) {
  close();
}

void FormSurvey::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  QCoreApplication::quit();
}

}  // namespace zelko
