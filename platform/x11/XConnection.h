#pragma once
// A connection to the X server with the few helpers every part of the backend needs: owned
// Xlib memory, interned atoms, window properties, and trapping of X errors. No X error ends
// the program: Xlib's default handlers would exit on a BadWindow from a window that vanished
// a moment ago, or when the server goes away.

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelko::x11 {

struct XFreeDeleter {
  void operator()(void* data) const {
    if (data != nullptr) XFree(data);
  }
};
template <typename T>
using XMemory = std::unique_ptr<T, XFreeDeleter>;

class XConnection {
 public:
  // The display named by $DISPLAY; nullptr when there is none or it cannot be opened.
  static std::unique_ptr<XConnection> Open();
  // Puts our error handlers in place (again: a toolkit may have replaced them).
  static void InstallHandlers();
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* display() const { return display_; }
  Window root() const { return root_; }
  // True once the connection to the server is lost; the connection is then of no further use.
  bool Broken() const { return broken_; }

  Atom Intern(const std::string& name);

  // The 32-bit items of a property of the given type; nothing when the window or the
  // property is missing or has another type.
  std::optional<std::vector<unsigned long>> Property32(Window window, Atom property, Atom type);
  // The top-level windows the window manager lists under the root property, in its order.
  std::optional<std::vector<Window>> WindowList(const char* property);

  struct Tree {
    Window parent;
    std::vector<Window> children;  // bottom to top
  };
  // Nothing when the window is gone.
  std::optional<Tree> QueryTree(Window window);

 private:
  explicit XConnection(Display* display);
  static void OnConnectionLost(Display* display, void* self);

  Display* display_;
  Window root_;
  bool broken_ = false;
  std::map<std::string, Atom> atoms_;
};

// Catches the X errors of the requests made while it lives, so that they are reported here
// instead of to Xlib's handler. Failed() waits for the server to answer every request so far.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  bool Failed();

 private:
  friend int HandleXError(Display* display, XErrorEvent* error);
  Display* display_;
  ErrorTrap* outer_;
  bool failed_ = false;
};

}  // namespace zelko::x11
