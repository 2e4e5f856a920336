#include "app/BrowserHelper.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QWebEngineSettings>
#include <cstdlib>
#include <stdexcept>

#include "app/HelperPage.h"

namespace zelko::browser {

namespace {

// The clipboard format under which Qt keeps a picture; it travels as PNG bytes.
constexpr char kImageFormat[] = "application/x-qt-image";
// Views start far outside every screen; the program embeds the ones it shows. A view never
// shown keeps a window's size: a picture larger than its view would be shown shrunk, and
// selecting all of such a page selects no picture.
constexpr int kOffScreen = -10000;
constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
constexpr int kBytesWrittenWaitMs = 5000;

}  // namespace

BrowserHelper::BrowserHelper(int socket_descriptor)
    : profile_(std::make_unique<QWebEngineProfile>()),  // off the record: nothing on disk
      commands_([this](quint32 view, bool copied) {
        Send({.kind = Kind::kCopied, .view = view, .flag = copied});
      }) {
  profile_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  connect(&socket_, &QLocalSocket::readyRead, this, &BrowserHelper::ReadMessages);
  connect(&socket_, &QLocalSocket::disconnected, this, &BrowserHelper::Quit);
  if (!socket_.setSocketDescriptor(socket_descriptor)) {
    QTimer::singleShot(0, this, &BrowserHelper::Quit);
  }
}

BrowserHelper::~BrowserHelper() = default;

void BrowserHelper::ReadMessages() {
  reader_.Append(socket_.readAll());
  try {
    while (!quitting_) {
      if (!queued_.empty()) {
        const Message message = queued_.front();
        queued_.pop_front();
        Handle(message);
      } else if (auto message = reader_.Next()) {
        Handle(*message);
      } else {
        break;
      }
    }
  } catch (const std::runtime_error&) {
    Quit();  // not the program talking: nothing more to do here
  }
}

void BrowserHelper::Handle(const Message& message) {
  switch (message.kind) {
    case Kind::kNavigate: {
      QWebEngineView& view = View(message.view);
      // A page still loading (thousands of pictures) holds the next one back for seconds in
      // the shared renderer, even once told to stop: it is stopped and replaced.
      if (loading_.contains(message.view)) RenewPage(message.view, view);
      view.page()->load(QUrl::fromEncoded(message.text.toUtf8()));
      break;
    }
    case Kind::kRestore: {
      const QUrl url = QUrl::fromEncoded(message.text.toUtf8());
      QWebEngineView& view = View(message.view);
      static_cast<HelperPage*>(view.page())->AllowWithoutAsking(url);
      view.page()->load(url);
      break;
    }
    case Kind::kSelectAll:
      commands_.SelectAll(View(message.view));
      break;
    case Kind::kCopy:
      commands_.Copy(message.view, View(message.view));
      break;
    case Kind::kQuit:
      HandOverClipboard();
      Quit();
      break;
    default:  // a late answer, or a report only the program sends about
      break;
  }
}

QWebEngineView& BrowserHelper::View(quint32 id) {
  auto& slot = views_[id];
  if (!slot) {
    slot = std::make_unique<QWebEngineView>();
    QWebEngineView* view = slot.get();
    view->setPage(NewPage(id, *view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    view->setGeometry(kOffScreen, kOffScreen, kViewWidth, kViewHeight);
    connect(view, &QWebEngineView::loadStarted, this, [this, id] {
      loading_.insert(id);
      Send({.kind = Kind::kLoadStarted, .view = id});
    });
    connect(view, &QWebEngineView::loadFinished, this, [this, id, view](bool ok) {
      loading_.erase(id);
      Send({.kind = Kind::kLoadFinished,
            .view = id,
            .text = QString::fromLatin1(view->url().toEncoded()),
            .flag = ok});
    });
    view->installEventFilter(this);
    view->show();
    Send({.kind = Kind::kWindow, .view = id, .number = view->winId()});
  }
  return *slot;
}

QWebEnginePage* BrowserHelper::NewPage(quint32 id, QWebEngineView& view) {
  return new HelperPage(
      profile_.get(), [this, id](const QByteArray& url) { return AskNavigate(id, url); }, &view);
}

void BrowserHelper::RenewPage(quint32 id, QWebEngineView& view) {
  const QPointer<QWebEnginePage> old = view.page();
  old->triggerAction(QWebEnginePage::Stop);
  view.setPage(NewPage(id, view));
  loading_.erase(id);
  delete old.data();  // at once: until then its loading goes on
}

bool BrowserHelper::eventFilter(QObject* watched, QEvent* event) {
  // The engine's drawing surface makes Qt create the view's window anew: the program has to
  // embed the new one.
  if (event->type() == QEvent::WinIdChange) {
    for (const auto& [id, view] : views_) {
      if (view.get() == watched) {
        Send({.kind = Kind::kWindow, .view = id, .number = view->winId()});
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

bool BrowserHelper::AskNavigate(quint32 view, const QByteArray& url) {
  Send({.kind = Kind::kAskNavigate, .view = view, .text = QString::fromLatin1(url)});
  // Reading goes on here, not in ReadMessages, until the answer is in; what arrives meanwhile
  // waits its turn.
  const QSignalBlocker no_read_signals(socket_);
  QTimer::singleShot(0, this, &BrowserHelper::ReadMessages);
  try {
    for (;;) {
      while (auto message = reader_.Next()) {
        if (message->kind == Kind::kAnswer && message->view == view) {
          return !message->flag;
        }
        queued_.push_back(*message);
      }
      if (!socket_.waitForReadyRead(-1)) break;
      reader_.Append(socket_.readAll());
    }
  } catch (const std::runtime_error&) {
  }
  QTimer::singleShot(0, this, &BrowserHelper::Quit);
  return false;
}

void BrowserHelper::Send(const Message& message) {
  if (socket_.state() == QLocalSocket::ConnectedState) socket_.write(Encode(message));
}

void BrowserHelper::HandOverClipboard() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->ownsClipboard()) return;
  const QMimeData* content = clipboard->mimeData();
  if (content == nullptr) return;
  Message message{.kind = Kind::kClipboard};
  for (const QString& format : content->formats()) {
    if (format == QLatin1String(kImageFormat)) continue;
    message.formats << format;
    message.data << content->data(format);
  }
  if (content->hasImage()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qvariant_cast<QImage>(content->imageData()).save(&buffer, "PNG");
    message.formats << QLatin1String(kImageFormat);
    message.data << png;
  }
  Send(message);
}

void BrowserHelper::Quit() {
  quitting_ = true;
  if (socket_.state() == QLocalSocket::ConnectedState) {
    socket_.flush();
    socket_.waitForBytesWritten(kBytesWrittenWaitMs);
  }
  // Nothing here outlives the process (the pages keep nothing on disk, the clipboard has been
  // handed over), and the engine's orderly shutdown takes seconds: the helper ends at once,
  // and the engine's own processes follow it.
  std::_Exit(0);
}

}  // namespace zelko::browser
