#pragma once
// The messages between the program and its browser helper process (zelko-browser). The
// helper holds the web engine, which is far too heavy for a tray tool to keep loaded while
// its window is hidden; the program starts the helper when a page has to be shown and ends it
// when no page has been needed for a while.
//
// Each message travels as a 32-bit length followed by that many bytes of QDataStream data.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zelko::browser {

enum class Kind : quint8 {
  // program -> helper
  kNavigate,   // text: the encoded URL; the helper asks before it loads
  kRestore,    // text: the encoded URL; loads again what was shown before, without asking
  kSelectAll,  // select the whole document
  kCopy,       // copy the selection to the clipboard; the helper answers with kCopied
  kAnswer,     // flag: cancel; the answer to kAskNavigate
  kQuit,       // hand over the clipboard if the helper owns it, then end
  // helper -> program
  kWindow,        // number: the native window of the view, for embedding
  kAskNavigate,   // text: the encoded URL the view is about to load
  kLoadStarted,   // a document started loading
  kLoadFinished,  // flag: loaded without error; text: the document's encoded URL
  kClipboard,     // formats and data: the clipboard content the helper owned
  kCopied,        // flag: the copy put something on the clipboard
};

struct Message {
  Kind kind = Kind::kQuit;
  quint32 view = 0;  // the view a message is about; views are made on first use
  QString text{};
  bool flag = false;
  quint64 number = 0;
  QStringList formats{};
  QList<QByteArray> data{};  // one entry per format
};

QByteArray Encode(const Message& message);

// Collects the bytes that arrive and cuts them into messages.
class MessageReader {
 public:
  void Append(const QByteArray& bytes) { buffer_.append(bytes); }
  // The next complete message, if one has arrived. Throws std::runtime_error for bytes that
  // cannot be a message (the other side is then not a helper of this program).
  std::optional<Message> Next();

 private:
  QByteArray buffer_;
};

// The file descriptor on which a helper finds its connection to the program.
constexpr int kHelperSocketDescriptor = 3;

}  // namespace zelko::browser
