#pragma once
// Select-all and copy in the browser helper. The engine carries them out only in a page whose
// window is the active one, so each command first activates its view's window and runs once
// the window is active (or after a short wait, whatever came of it). A copy is finished when
// the clipboard has changed hands, or when nothing came of it in a while.

#include <QTimer>
#include <QWebEngineView>
#include <deque>
#include <functional>

namespace zelko::browser {

class PageCommands : public QObject {
 public:
  // copied is called once per copy with whether the clipboard now holds its result.
  explicit PageCommands(std::function<void(quint32 view, bool copied)> copied);

  void SelectAll(QWebEngineView& view);
  void Copy(quint32 id, QWebEngineView& view);

 private:
  struct Command {
    QWebEngineView* view;
    std::function<void()> run;
  };
  void Add(QWebEngineView& view, std::function<void()> run);
  void RunReady();
  void CopyDone(bool copied);

  std::function<void(quint32, bool)> copied_;
  std::deque<Command> commands_;
  QTimer activation_wait_;
  bool waited_ = false;
  QTimer copy_wait_;
  bool copying_ = false;
  quint32 copy_view_ = 0;
};

}  // namespace zelko::browser
