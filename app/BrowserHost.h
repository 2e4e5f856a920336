#pragma once
// The program's side of the browser helper process (zelko-browser): starts it when a browser
// control needs a page, passes messages between the controls and their views in the helper,
// and ends it when no control has needed it for a while, so that a program hidden in the tray
// holds no web engine. Before the helper ends it hands its clipboard content over, so that a
// copied picture can still be pasted.

#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <memory>

#include "app/BrowserProtocol.h"

namespace zelko {

class BrowserControl;

class BrowserHost : public QObject {
 public:
  // helper_program: the path of zelko-browser. idle_ms: how long the helper stays once no
  // control is shown and none has been used.
  BrowserHost(QString helper_program, int idle_ms, QObject* parent = nullptr);
  ~BrowserHost() override;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // The idle time the program uses: 60 seconds, or ZELKO_BROWSER_IDLE_SECONDS when set.
  static int DefaultIdleMs();

  bool IsRunning() const { return state_ == State::kRunning; }
  // The helper's process id while it runs, else 0.
  qint64 HelperProcessId() const;

  // Controls register themselves for their lifetime; the number names their view.
  quint32 Register(BrowserControl* control);
  void Unregister(BrowserControl* control);

  // Starts the helper unless it runs; the controls that need it then bring their pages back.
  void Start();
  // Sends a control's command, starting the helper first when it is not running.
  void Send(const browser::Message& message);
  // A control was shown or hidden, or used: the idle time starts again.
  void NoteActivity();

 private:
  enum class State { kStopped, kRunning, kStopping };

  void ReadMessages();
  void Dispatch(const browser::Message& message);
  void TakeClipboard(const browser::Message& message);
  void StopWhenIdle();
  void Stop();
  void Finished();
  BrowserControl* ControlOf(quint32 view) const;

  QString helper_program_;
  State state_ = State::kStopped;
  bool restart_after_stop_ = false;
  std::unique_ptr<QProcess> process_;
  std::unique_ptr<QLocalSocket> socket_;
  browser::MessageReader reader_;
  QList<BrowserControl*> controls_;
  quint32 next_view_ = 1;
  QTimer idle_timer_;
};

}  // namespace zelko
