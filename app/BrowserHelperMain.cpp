// zelko-browser: the process that holds the web engine for Zelko's browser controls. The
// program starts it with its connection on descriptor 3; it is not meant to be started by hand.

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QLoggingCategory>

#include "app/BrowserHelper.h"

namespace {

// Settings the engine needs wherever the program runs: its sandbox cannot start for the
// superuser (as in containers and test machines), pages need no graphics card, and a tray
// tool's pages have no business talking to the network by themselves. The preload scanner
// would request every picture of a page before the first one is drawn: on a page of thousands
// of pictures that holds the first screen back for seconds, while the parser alone asks for
// the pictures in page order and the first screen shows as soon as its own are in.
QByteArray EngineFlags() {
  QByteArray flags =
      "--disable-gpu --disable-background-networking --renderer-process-limit=1 "
      "--blink-settings=doHtmlPreloadScanning=false";
  if (::geteuid() == 0) flags += " --no-sandbox";
  const QByteArray own = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!own.isEmpty()) flags += " " + own;
  return flags;
}

// The engine draws its pages in software (see EngineFlags), so the views need no OpenGL
// either: Qt's scene graph draws them in software too, and the window system's OpenGL support
// is never loaded. Loading it (and through it the system's software OpenGL driver) took more
// than a third of the time from the first showing of the window to its page on the screen.
// Qt and the engine then report the missing OpenGL as if something were wrong; those two
// notes are dropped, every other message goes on as before.
QtMessageHandler previous_handler = nullptr;

void DropOpenGlNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("Cannot create platform OpenGL context")) ||
      text.contains(QLatin1String("No suitable graphics backend found"))) {
    return;
  }
  previous_handler(type, context, text);
}

void DrawWithoutOpenGl() {
  qputenv("QT_QUICK_BACKEND", "software");
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  previous_handler = qInstallMessageHandler(DropOpenGlNotes);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", EngineFlags());
  DrawWithoutOpenGl();
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  zelko::browser::BrowserHelper helper(zelko::browser::kHelperSocketDescriptor);
  return app.exec();
}
