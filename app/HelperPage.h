#pragma once
// A page of the browser helper: every navigation of the main frame is first put to the
// program, which may refuse it.

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace zelko::browser {

class HelperPage : public QWebEnginePage {
 public:
  // ask gets the encoded address and answers whether the navigation may go ahead.
  HelperPage(QWebEngineProfile* profile, std::function<bool(const QByteArray&)> ask,
             QObject* parent);

  // The next navigation to this address goes ahead without asking: a page shown before is
  // being shown again.
  void AllowWithoutAsking(const QUrl& url) { allowed_ = url; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  std::function<bool(const QByteArray&)> ask_;
  QUrl allowed_;
};

}  // namespace zelko::browser
