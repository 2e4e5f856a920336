#pragma once
// The browser control of the program's windows: shows a local page or a web page, lets its
// owner refuse any navigation before it happens, tells when a document has loaded, and
// selects and copies the document like a user would.
//
// The page itself lives in the browser helper process (BrowserHost); this widget embeds the
// helper's view. While the control is hidden the helper may end: the control then keeps the
// address of its document and shows it again when it is shown. A control made off-screen
// never shows its page; it serves only to load and copy documents.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "app/BrowserProtocol.h"

namespace zelko {

class BrowserHost;

class BrowserControl : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kShown, kOffScreen };
  BrowserControl(BrowserHost& host, Kind kind, QWidget* parent = nullptr);
  ~BrowserControl() override;

  // Starts loading the address and returns at once: a local file path ("/..."), a path or
  // URL behind "file://", or a web address. BeforeNavigate2 is raised before it loads.
  void Navigate(const QString& address);
  // True once the document of the last navigation has loaded without error.
  bool IsLoaded() const { return load_state_ == LoadState::kLoaded; }
  // True when the last navigation failed: an error, a refusal, or the helper ended first.
  bool LoadFailed() const { return load_state_ == LoadState::kFailed; }
  // Selects the whole document.
  void SelectAll();
  // Copies the selection to the clipboard and waits for it, running the message loop; true
  // when the clipboard then holds it. The control's window becomes the active one for it.
  bool Copy();

  // --- For BrowserHost
  quint32 ViewId() const { return view_id_; }
  bool InUse() const { return kind_ == Kind::kShown && isVisible(); }
  void EngineStarted();
  void EngineStopping();
  void EngineStopped();
  void Embed(WId window);
  bool AskNavigate(const QString& url);
  void NavigationRefused(const QString& url);
  void LoadStarted();
  void LoadFinished(bool ok, const QString& url);
  void CopyFinished(bool copied);

 signals:
  // Raised before every navigation of the page, by Navigate or by a click on a link, with the
  // target as an encoded URL ("file:///..." for a local file). Setting cancel refuses it. A
  // handler decides at once: the page waits for the answer, so anything that takes time or
  // asks the user belongs in a handler of NavigationCancelled.
  void BeforeNavigate2(const QString& url, bool& cancel);
  // A navigation was refused; emitted after the page has its answer.
  void NavigationCancelled(const QString& url);
  // The document of a navigation has loaded (ok false: it failed to load).
  void DocumentComplete(bool ok);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Brings the page into the running helper: the pending navigation or the document shown
  // before, then the commands given meanwhile.
  void MakeLive();
  void Command(browser::Kind kind);
  void Detach();

  BrowserHost& host_;
  const Kind kind_;
  const quint32 view_id_;
  bool live_ = false;  // the helper has this control's page
  bool navigate_pending_ = false;
  QString address_;    // encoded URL of the last navigation asked for
  QString shown_url_;  // encoded URL of the last document loaded
  enum class LoadState { kNone, kLoading, kLoaded, kFailed };
  LoadState load_state_ = LoadState::kNone;
  enum class CopyState { kNone, kCopying, kCopied, kFailed };
  CopyState copy_state_ = CopyState::kNone;
  std::vector<browser::Kind> pending_commands_;
  QPointer<QWidget> container_;
  QPointer<QWindow> view_window_;  // the helper's view, inside container_
};

}  // namespace zelko
