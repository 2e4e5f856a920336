/*
 * Queues select-all and copy commands for web views and runs them in order, each only once its
 * window is active. RunReady is the only runner; it is entered from Add, from the activation timer
 * and from every focus-window change, and it stops at the first command whose window is not active
 * yet. A copy arms its own timer and ends in CopyDone, either through the clipboard signal or
 * through the timeout, whichever comes first.
 */
#include "app/PageCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWebEnginePage>
#include <QWindow>
#include <utility>

namespace zelko::browser {

namespace {

constexpr int kActivationWaitMs = 1000;
constexpr int kCopyWaitMs = 3000;

}  // namespace

PageCommands::PageCommands(std::function<void(quint32, bool)> copied) : copied_(std::move(copied)) {
  activation_wait_.setSingleShot(true);
  activation_wait_.setInterval(kActivationWaitMs);
  connect(&activation_wait_, &QTimer::timeout, this, [this] {
    // waited_ lets the front command run once even though activation failed; it is cleared before
    // that command runs, so the next command waits again.
    waited_ = true;
    RunReady();
  });
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &PageCommands::RunReady);

  copy_wait_.setSingleShot(true);
  copy_wait_.setInterval(kCopyWaitMs);
  connect(&copy_wait_, &QTimer::timeout, this, [this] { CopyDone(false); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    // Only a clipboard change made by this process ends the copy; another program taking the
    // clipboard is ignored.
    if (QGuiApplication::clipboard()->ownsClipboard()) CopyDone(true);
  });
}

void PageCommands::SelectAll(QWebEngineView& view) {
  Add(view, [&view] { view.page()->triggerAction(QWebEnginePage::SelectAll); });
}

void PageCommands::Copy(quint32 id, QWebEngineView& view) {
  Add(view, [this, id, &view] {
    // A copy still waiting is reported as failed before the new one takes its place, so every copy
    // gets its callback.
    if (copying_) CopyDone(false);
    copying_ = true;
    copy_view_ = id;
    copy_wait_.start();
    view.page()->triggerAction(QWebEnginePage::Copy);
  });
}

void PageCommands::Add(QWebEngineView& view, std::function<void()> run) {
  commands_.push_back({&view, std::move(run)});
  RunReady();
}

void PageCommands::RunReady() {
  while (!commands_.empty()) {
    QWebEngineView& view = *commands_.front().view;
    if (!view.isActiveWindow() && !waited_) {
      view.activateWindow();
      // A wait already running is not restarted, so repeated focus changes cannot push the run
      // back beyond one second.
      if (!activation_wait_.isActive()) activation_wait_.start();
      return;
    }
    activation_wait_.stop();
    waited_ = false;
    view.setFocus();  // the page inside the window takes the commands
    // The command leaves the queue before it runs, so a nested RunReady cannot run it again.
    const Command command = std::move(commands_.front());
    commands_.pop_front();
    command.run();
  }
}

void PageCommands::CopyDone(bool copied) {
  if (!copying_) return;
  copying_ = false;
  copy_wait_.stop();
  copied_(copy_view_, copied);
}

}  // namespace zelko::browser
