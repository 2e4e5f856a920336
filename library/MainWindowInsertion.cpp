// Putting a clicked picture into the mail being written: the hidden copy browser copies the
// picture as a user would, then the mail program's window comes to the front and the keys of
// its definition paste the picture there.

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <optional>

#include "app/AnsiText.h"
#include "app/StartSequence.h"
#include "library/MainWindow.h"
#include "mail/HandleTools.h"
#include "mail/MailWindow.h"
#include "settings/SettingsWindow.h"

namespace zelko {

namespace {

constexpr int kCopyWaitMs = 500;      // the loaded picture settles before it is selected
constexpr int kHtmlKeysWaitMs = 500;  // the mail program switches to HTML meanwhile
// A picture that has not loaded by then never will: a local file loads in milliseconds.
constexpr int kLoadTimeLimitMs = 30000;

}  // namespace

void MainWindow::InsertPicture(const std::string& location) {
  pending_insertions_.push_back(location);
  // A click during an insertion must not navigate the copy browser inside the running one.
  if (inserting_) return;
  inserting_ = true;
  while (!pending_insertions_.empty()) {
    const std::string next = pending_insertions_.front();
    pending_insertions_.pop_front();
    InsertOnePicture(next);
  }
  inserting_ = false;
}

void MainWindow::InsertOnePicture(const std::string& location) {
  if (!LoadForCopy(location)) {
    QMessageBox::warning(
        this, QString::fromLatin1(kAppName),
        QStringLiteral("The picture cannot be loaded:\n%1").arg(FromPath(location)));
    return;
  }
  DelayWithMessages(app_.platform, kCopyWaitMs);
  CopyBrowser1->SelectAll();
  if (!CopyBrowser1->Copy()) {
    QMessageBox::warning(
        this, QString::fromLatin1(kAppName),
        QStringLiteral("The picture cannot be copied:\n%1").arg(FromPath(location)));
    return;
  }
  // Without a chosen mail program the picture stays on the clipboard for the user.
  const std::optional<MailDef> mail =
      app_.settings_window != nullptr ? app_.settings_window->CurrentMailDef() : std::nullopt;
  if (!mail) return;
  ActivateWindow(app_.platform, FindMailWindow(app_.platform, *mail));
  SendKeyString(app_.platform, mail->ToHtmlKeys);
  DelayWithMessages(app_.platform, kHtmlKeysWaitMs);
  SendKeyString(app_.platform, mail->InsertKeys);
}

bool MainWindow::LoadForCopy(const std::string& location) {
  CopyBrowser1->Navigate(FromPath(location));
  // The timer's event also wakes the wait below when nothing else happens.
  bool timed_out = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&timed_out] { timed_out = true; });
  limit.start(kLoadTimeLimitMs);
  while (!CopyBrowser1->IsLoaded()) {
    if (CopyBrowser1->LoadFailed() || timed_out) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace zelko
