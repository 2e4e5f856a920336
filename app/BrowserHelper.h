#pragma once
// The browser helper process: it holds the web engine and one page view per browser control
// of the program, carries out the program's commands and reports what the pages do. Each view
// is a window of its own, which the program embeds into its control.

#include <QLocalSocket>
#include <QObject>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "app/BrowserProtocol.h"
#include "app/PageCommands.h"

namespace zelko::browser {

class BrowserHelper : public QObject {
 public:
  // Takes over the connected socket descriptor; the helper ends when the program goes.
  explicit BrowserHelper(int socket_descriptor);
  ~BrowserHelper() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadMessages();
  void Handle(const Message& message);
  QWebEngineView& View(quint32 id);
  QWebEnginePage* NewPage(quint32 id, QWebEngineView& view);
  // Gives the view a fresh page in place of one that is still loading.
  void RenewPage(quint32 id, QWebEngineView& view);
  // Sends the question and waits for the answer, keeping other commands for later.
  bool AskNavigate(quint32 view, const QByteArray& url);
  void Send(const Message& message);
  void HandOverClipboard();
  void Quit();

  QLocalSocket socket_;
  MessageReader reader_;
  std::deque<Message> queued_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::map<quint32, std::unique_ptr<QWebEngineView>> views_;
  std::set<quint32> loading_;  // views whose page has started loading and not finished
  PageCommands commands_;
  bool quitting_ = false;
};

}  // namespace zelko::browser
