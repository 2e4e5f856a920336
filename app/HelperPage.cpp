#include "app/HelperPage.h"

#include <utility>

namespace zelko::browser {

HelperPage::HelperPage(QWebEngineProfile* profile, std::function<bool(const QByteArray&)> ask,
                       QObject* parent)
    : QWebEnginePage(profile, parent), ask_(std::move(ask)) {}

bool HelperPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool is_main_frame) {
  // Frames inside a web page load as that page wants; the program decides about the page.
  if (!is_main_frame) return true;
  if (!allowed_.isEmpty() && url == allowed_) {
    allowed_.clear();
    return true;
  }
  return ask_(url.toEncoded());
}

}  // namespace zelko::browser
