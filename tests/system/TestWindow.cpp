// A small window for the desktop tests: a text field whose whole content is written to a log
// file (UTF-8) shortly after every change, so that a test can see what the typed keys produced.
//
//   zelko_test_window CLASS LOG_FILE [compose] [role=ROLE]
//
// CLASS becomes the instance part of the window's WM_CLASS; the class part is "ZelkoTest".
// ROLE becomes its WM_WINDOW_ROLE, as programs whose windows all share one class set it.
// Once the window is shown and its text field has the focus, the log file exists (empty).
// With "compose" the field is a rich-text field like a mail program's message body: a pasted
// picture becomes an image in the text, logged as "[image WIDTHxHEIGHT]" in its place.

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A message body that takes pasted pictures as images, the way mail programs do.
class ComposeField : public QTextEdit {
 public:
  QString Logged() const {
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      QString line;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isImageFormat()) {
          line += fragment.text();
          continue;
        }
        const QImage image = document()
                                 ->resource(QTextDocument::ImageResource,
                                            QUrl(fragment.charFormat().toImageFormat().name()))
                                 .value<QImage>();
        // One fragment may hold several equal images in a row.
        for (int i = 0; i < fragment.length(); ++i) {
          line += QStringLiteral("[image %1x%2]").arg(image.width()).arg(image.height());
        }
      }
      lines << line;
    }
    return lines.join(QLatin1Char('\n'));
  }

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (!source->hasImage()) {
      QTextEdit::insertFromMimeData(source);
      return;
    }
    const QImage image = qvariant_cast<QImage>(source->imageData());
    const QString name = QStringLiteral("pasted:%1").arg(++pasted_);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    textCursor().insertImage(format);
  }

 private:
  int pasted_ = 0;
};

void WriteLog(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.toUtf8());
    file.commit();
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  bool compose = false;
  QString role;
  bool usage = argc < 3;
  for (int i = 3; i < argc; ++i) {
    constexpr char kRole[] = "role=";
    if (std::strcmp(argv[i], "compose") == 0) {
      compose = true;
    } else if (std::strncmp(argv[i], kRole, std::strlen(kRole)) == 0) {
      role = QString::fromLocal8Bit(argv[i] + std::strlen(kRole));
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(stderr, "usage: %s CLASS LOG_FILE [compose] [role=ROLE]\n", argv[0]);
    return 2;
  }
  const QString log = QString::fromLocal8Bit(argv[2]);
  // "-name" sets the instance part of WM_CLASS on X11.
  std::vector<char*> qt_arguments = {argv[0], const_cast<char*>("-name"), argv[1]};
  int qt_count = static_cast<int>(qt_arguments.size());
  QApplication::setApplicationName("ZelkoTest");
  QApplication app(qt_count, qt_arguments.data());

  std::unique_ptr<QWidget> edit;
  std::function<QString()> content;
  // Written once the text has rested for a moment, so that logging does not slow typing.
  QTimer settle;
  settle.setSingleShot(true);
  settle.setInterval(5);
  if (compose) {
    auto field = std::make_unique<ComposeField>();
    content = [raw = field.get()] { return raw->Logged(); };
    QObject::connect(field.get(), &QTextEdit::textChanged, &settle, qOverload<>(&QTimer::start));
    edit = std::move(field);
  } else {
    auto field = std::make_unique<QPlainTextEdit>();
    content = [raw = field.get()] { return raw->toPlainText(); };
    QObject::connect(field.get(), &QPlainTextEdit::textChanged, &settle,
                     qOverload<>(&QTimer::start));
    edit = std::move(field);
  }
  QObject::connect(&settle, &QTimer::timeout, [&] { WriteLog(log, content()); });
  edit->setWindowTitle(QString::fromLocal8Bit(argv[1]));
  if (!role.isEmpty()) edit->setWindowRole(role);
  edit->resize(500, 300);
  edit->show();
  edit->activateWindow();
  edit->setFocus();
  settle.start();
  return app.exec();
}
