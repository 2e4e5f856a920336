// A small window for the desktop tests: a text field whose whole content is written to a log
// file (UTF-8) shortly after every change, so that a test can see what the typed keys produced.
//
//   zelko_test_window CLASS LOG_FILE
//
// CLASS becomes the instance part of the window's WM_CLASS; the class part is "ZelkoTest".
// Once the window is shown and its text field has the focus, the log file exists (empty).

#include <QApplication>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

void WriteLog(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.toUtf8());
    file.commit();
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CLASS LOG_FILE\n", argv[0]);
    return 2;
  }
  const QString log = QString::fromLocal8Bit(argv[2]);
  // "-name" sets the instance part of WM_CLASS on X11.
  std::vector<char*> qt_arguments = {argv[0], const_cast<char*>("-name"), argv[1]};
  int qt_count = static_cast<int>(qt_arguments.size());
  QApplication::setApplicationName("ZelkoTest");
  QApplication app(qt_count, qt_arguments.data());

  QPlainTextEdit edit;
  edit.setWindowTitle(QString::fromLocal8Bit(argv[1]));
  edit.resize(500, 300);
  // Written once the text has rested for a moment, so that logging does not slow typing.
  QTimer settle;
  settle.setSingleShot(true);
  settle.setInterval(5);
  QObject::connect(&settle, &QTimer::timeout, [&] { WriteLog(log, edit.toPlainText()); });
  QObject::connect(&edit, &QPlainTextEdit::textChanged, &settle, qOverload<>(&QTimer::start));
  edit.show();
  edit.activateWindow();
  edit.setFocus();
  settle.start();
  return app.exec();
}
