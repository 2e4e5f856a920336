/*
 * Starts the browser helper process on demand and talks to it over one end of a socket pair. It
 * routes each incoming message to the registered BrowserControl whose view id the message names.
 * Start and Send bring the helper up, and each message sent or control shown restarts a
 * single-shot idle timer. When the timer fires and no control is in use, Stop asks the helper to
 * quit and kills it after a grace period. Finished then collects the helper's last messages, tells
 * every control, and starts a new helper if a start was asked for while stopping.
 */
#include "app/BrowserHost.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <stdexcept>

#include "app/BrowserControl.h"

namespace zelko {

namespace {

constexpr int kDefaultIdleMs = 60 * 1000;
constexpr int kStopGraceMs = 5000;
constexpr int kExitWaitMs = 3000;
constexpr char kImageFormat[] = "application/x-qt-image";

}  // namespace

BrowserHost::BrowserHost(QString helper_program, int idle_ms, QObject* parent)
    : QObject(parent), helper_program_(std::move(helper_program)) {
  idle_timer_.setSingleShot(true);
  idle_timer_.setInterval(idle_ms);
  connect(&idle_timer_, &QTimer::timeout, this, &BrowserHost::StopWhenIdle);
}

BrowserHost::~BrowserHost() {
  if (!process_) return;
  process_->disconnect(this);
  if (socket_) {
    socket_->disconnect(this);
    socket_->write(browser::Encode({.kind = browser::Kind::kQuit}));
    socket_->flush();
  }
  // Waits up to 3 s for the helper to quit, then kills it and waits up to 3 s more.
  if (!process_->waitForFinished(kExitWaitMs)) process_->kill();
  process_->waitForFinished(kExitWaitMs);
}

int BrowserHost::DefaultIdleMs() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("ZELKO_BROWSER_IDLE_SECONDS", &ok);
  // A missing, unparsable or negative value falls back to 60 s, and 0 is accepted. For example, a
  // value of 30 gives 30000 ms.
  return ok && seconds >= 0 ? seconds * 1000 : kDefaultIdleMs;
}

qint64 BrowserHost::HelperProcessId() const {
  // Gives 0 once the helper has finished.
  return process_ && state_ != State::kStopped ? process_->processId() : 0;
}

quint32 BrowserHost::Register(BrowserControl* control) {
  controls_.append(control);
  // Ids are never reused during the host's life, so a message for a destroyed control's view finds
  // no control.
  return next_view_++;
}

void BrowserHost::Unregister(BrowserControl* control) {
  controls_.removeAll(control);
}

void BrowserHost::Start() {
  if (state_ == State::kRunning) return;
  if (state_ == State::kStopping) {
    // The helper that is still quitting is left to end; Finished starts the new one.
    restart_after_stop_ = true;
    return;
  }
  int fds[2];
  // On failure nothing starts and the state stays as it was, so Send drops its message.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
  const int child_end = fds[1];

  process_ = std::make_unique<QProcess>();
  process_->setProgram(helper_program_);
  process_->setProcessChannelMode(QProcess::ForwardedChannels);
  process_->setInputChannelMode(QProcess::ForwardedInputChannel);
  // The child's end moves to the descriptor the helper expects. When it already has that number,
  // only its close-on-exec flag is cleared, because dup2 onto itself would leave the flag set.
  process_->setChildProcessModifier([child_end] {
    // Runs in the child between fork and exec: only async-signal-safe calls.
    if (child_end == browser::kHelperSocketDescriptor) {
      ::fcntl(child_end, F_SETFD, 0);
    } else {
      ::dup2(child_end, browser::kHelperSocketDescriptor);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the program
  });
  connect(process_.get(), &QProcess::finished, this, &BrowserHost::Finished);
  connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // A process that never started emits no finished signal, so its cleanup is started here.
    if (error == QProcess::FailedToStart) Finished();
  });
  process_->start();
  ::close(child_end);

  socket_ = std::make_unique<QLocalSocket>();
  socket_->setSocketDescriptor(fds[0]);
  connect(socket_.get(), &QLocalSocket::readyRead, this, &BrowserHost::ReadMessages);
  reader_ = browser::MessageReader();
  state_ = State::kRunning;
  // Iterates a copy, so a control added or removed during these calls does not disturb the loop.
  for (BrowserControl* control : QList<BrowserControl*>(controls_)) control->EngineStarted();
  NoteActivity();
}

void BrowserHost::Send(const browser::Message& message) {
  // Sending is what brings a stopped helper up. While the helper is stopping, the message is
  // dropped and a restart is noted.
  Start();
  if (state_ != State::kRunning) return;
  socket_->write(browser::Encode(message));
  NoteActivity();
}

void BrowserHost::NoteActivity() {
  if (state_ == State::kRunning) idle_timer_.start();
}

void BrowserHost::ReadMessages() {
  if (!socket_) return;
  reader_.Append(socket_->readAll());
  try {
    while (auto message = reader_.Next()) Dispatch(*message);
  } catch (const std::runtime_error&) {
    // Kills the helper when the message stream cannot be parsed.
    if (process_) process_->kill();  // not our helper talking; Finished cleans up
  }
}

void BrowserHost::Dispatch(const browser::Message& message) {
  BrowserControl* control = ControlOf(message.view);
  switch (message.kind) {
    case browser::Kind::kWindow:
      if (control) control->Embed(static_cast<WId>(message.number));
      break;
    case browser::Kind::kAskNavigate: {
      // The helper waits for this answer: it goes out before anything else happens.
      const bool cancel = control == nullptr || control->AskNavigate(message.text);
      if (state_ != State::kStopped && socket_) {
        socket_->write(browser::Encode(
            {.kind = browser::Kind::kAnswer, .view = message.view, .flag = cancel}));
        socket_->flush();
      }
      if (cancel && control) control->NavigationRefused(message.text);
      break;
    }
    case browser::Kind::kLoadStarted:
      if (control) control->LoadStarted();
      break;
    case browser::Kind::kLoadFinished:
      if (control) control->LoadFinished(message.flag, message.text);
      break;
    case browser::Kind::kClipboard:
      TakeClipboard(message);
      break;
    case browser::Kind::kCopied:
      if (control) control->CopyFinished(message.flag);
      break;
    default:
      break;
  }
}

void BrowserHost::TakeClipboard(const browser::Message& message) {
  auto content = std::make_unique<QMimeData>();
  for (qsizetype i = 0; i < message.formats.size(); ++i) {
    if (message.formats[i] == QLatin1String(kImageFormat)) {
      content->setImageData(QImage::fromData(message.data[i], "PNG"));
    } else {
      content->setData(message.formats[i], message.data[i]);
    }
  }
  // The clipboard takes ownership of the data, hence the release.
  QGuiApplication::clipboard()->setMimeData(content.release());
}

void BrowserHost::StopWhenIdle() {
  if (state_ != State::kRunning) return;
  for (const BrowserControl* control : controls_) {
    if (control->InUse()) return;  // hiding it starts the idle time again
  }
  Stop();
}

void BrowserHost::Stop() {
  state_ = State::kStopping;
  for (BrowserControl* control : QList<BrowserControl*>(controls_)) control->EngineStopping();
  socket_->write(browser::Encode({.kind = browser::Kind::kQuit}));
  socket_->flush();
  // The timer is tied to the process object, so it never fires once Finished has deleted that
  // object.
  QTimer::singleShot(kStopGraceMs, process_.get(), [process = process_.get()] { process->kill(); });
}

void BrowserHost::Finished() {
  if (state_ == State::kStopped) return;
  ReadMessages();  // the clipboard hand-over may still be waiting in the socket
  state_ = State::kStopped;
  idle_timer_.stop();
  process_->disconnect(this);
  // Deleted later rather than at once, since Finished can run from within a signal of this same
  // process object.
  process_.release()->deleteLater();
  socket_->disconnect(this);
  socket_.release()->deleteLater();
  for (BrowserControl* control : QList<BrowserControl*>(controls_)) control->EngineStopped();
  if (restart_after_stop_) {
    restart_after_stop_ = false;
    Start();
  }
}

BrowserControl* BrowserHost::ControlOf(quint32 view) const {
  for (BrowserControl* control : controls_) {
    // A linear search over the registered controls; the first match by view id wins.
    if (control->ViewId() == view) return control;
  }
  return nullptr;
}

}  // namespace zelko
