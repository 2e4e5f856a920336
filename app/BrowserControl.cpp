#include "app/BrowserControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPalette>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "app/BrowserHost.h"

namespace zelko {

namespace {

QUrl UrlOf(const QString& address) {
  if (address.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(address);
  if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    return QUrl(address, QUrl::TolerantMode);
  }
  return QUrl::fromUserInput(address);
}

}  // namespace

BrowserControl::BrowserControl(BrowserHost& host, Kind kind, QWidget* parent)
    : QWidget(parent), host_(host), kind_(kind), view_id_(host.Register(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A white area until the page is there, as the page itself is.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
}

BrowserControl::~BrowserControl() {
  Detach();
  host_.Unregister(this);
}

void BrowserControl::Navigate(const QString& address) {
  address_ = QString::fromLatin1(UrlOf(address).toEncoded());
  load_state_ = LoadState::kLoading;
  if (live_) {
    host_.Send({.kind = browser::Kind::kNavigate, .view = view_id_, .text = address_});
    return;
  }
  navigate_pending_ = true;
  if (kind_ == Kind::kOffScreen || isVisible()) {
    if (host_.IsRunning()) {
      MakeLive();
    } else {
      host_.Start();
    }
  }
}

void BrowserControl::SelectAll() {
  Command(browser::Kind::kSelectAll);
}

bool BrowserControl::Copy() {
  copy_state_ = CopyState::kCopying;
  Command(browser::Kind::kCopy);
  while (copy_state_ == CopyState::kCopying) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return copy_state_ == CopyState::kCopied;
}

void BrowserControl::CopyFinished(bool copied) {
  if (copy_state_ == CopyState::kCopying) {
    copy_state_ = copied ? CopyState::kCopied : CopyState::kFailed;
  }
}

void BrowserControl::Command(browser::Kind kind) {
  if (live_) {
    host_.Send({.kind = kind, .view = view_id_});
    return;
  }
  pending_commands_.push_back(kind);
  if (host_.IsRunning()) {
    MakeLive();
  } else {
    host_.Start();
  }
}

void BrowserControl::EngineStarted() {
  const bool wanted =
      !pending_commands_.empty() || (kind_ == Kind::kOffScreen ? navigate_pending_ : isVisible());
  if (wanted) MakeLive();
}

void BrowserControl::MakeLive() {
  live_ = true;
  if (navigate_pending_) {
    navigate_pending_ = false;
    host_.Send({.kind = browser::Kind::kNavigate, .view = view_id_, .text = address_});
  } else if (!shown_url_.isEmpty()) {
    host_.Send({.kind = browser::Kind::kRestore, .view = view_id_, .text = shown_url_});
  }
  for (const browser::Kind kind : pending_commands_) {
    host_.Send({.kind = kind, .view = view_id_});
  }
  pending_commands_.clear();
}

void BrowserControl::EngineStopping() {
  Detach();
}

void BrowserControl::EngineStopped() {
  Detach();
  live_ = false;
  if (load_state_ == LoadState::kLoading) load_state_ = LoadState::kFailed;
  CopyFinished(false);
}

void BrowserControl::Embed(WId window) {
  if (kind_ == Kind::kOffScreen) return;
  if (view_window_ && view_window_->winId() == window) return;
  Detach();
  view_window_ = QWindow::fromWinId(window);
  container_ = QWidget::createWindowContainer(view_window_, this);
  layout()->addWidget(container_);
  container_->show();
}

void BrowserControl::Detach() {
  if (view_window_) {
    // The view goes back to the desktop unmapped: nothing of it shows, and it outlives the
    // container, whose own window would otherwise take it down with it.
    view_window_->hide();
    view_window_->setParent(nullptr);
    // Only Qt's stand-in for the helper's window goes; the window itself stays the helper's.
    // A helper started anew may give its view the same window number as the one before, which
    // must then be embedded again.
    delete view_window_.data();
  }
  delete container_.data();
}

bool BrowserControl::AskNavigate(const QString& url) {
  bool cancel = false;
  emit BeforeNavigate2(url, cancel);
  if (cancel) {
    // A refused Navigate of ours leaves nothing to wait for; a refused click keeps the page.
    if (url == address_ && load_state_ == LoadState::kLoading) load_state_ = LoadState::kFailed;
  } else {
    address_ = url;
    load_state_ = LoadState::kLoading;
  }
  return cancel;
}

void BrowserControl::NavigationRefused(const QString& url) {
  // Queued: the handlers may ask the user, and the helper's messages must keep flowing.
  QMetaObject::invokeMethod(
      this, [this, url] { emit NavigationCancelled(url); }, Qt::QueuedConnection);
}

void BrowserControl::LoadStarted() {
  load_state_ = LoadState::kLoading;
}

void BrowserControl::LoadFinished(bool ok, const QString& url) {
  load_state_ = ok ? LoadState::kLoaded : LoadState::kFailed;
  if (ok) shown_url_ = url;
  emit DocumentComplete(ok);
}

void BrowserControl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (kind_ != Kind::kShown) return;
  host_.NoteActivity();
  if (live_ || (!navigate_pending_ && shown_url_.isEmpty())) return;
  if (host_.IsRunning()) {
    MakeLive();
  } else {
    host_.Start();
  }
}

void BrowserControl::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  host_.NoteActivity();
}

}  // namespace zelko
