#include "platform/x11/XConnection.h"

#include <X11/Xatom.h>

namespace zelko::x11 {

namespace {

// Xlib reports errors through one process-wide callback; the innermost trap of the thread
// that made the request collects them.
thread_local ErrorTrap* innermost_trap = nullptr;

constexpr long kMaxPropertyItems = 1 << 16;

// Xlib would end the program when a connection breaks. Returning leaves the decision to the
// connection's exit handler: ours marks the connection broken, any other connection keeps
// Xlib's handler, which ends the program as before.
int HandleConnectionLoss(Display* /*display*/) {
  return 0;
}

}  // namespace

int HandleXError(Display* display, XErrorEvent* /*error*/) {
  for (ErrorTrap* trap = innermost_trap; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ == display) {
      trap->failed_ = true;
      break;
    }
  }
  // Errors outside a trap are dropped: an error of a window that vanished is no reason to end.
  return 0;
}

void XConnection::InstallHandlers() {
  XSetErrorHandler(HandleXError);
  XSetIOErrorHandler(HandleConnectionLoss);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(innermost_trap) {
  // Installed every time: a toolkit may have replaced the handlers since the last trap.
  XConnection::InstallHandlers();
  innermost_trap = this;
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  innermost_trap = outer_;
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return failed_;
}

std::unique_ptr<XConnection> XConnection::Open() {
  InstallHandlers();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<XConnection>(new XConnection(display));
}

XConnection::XConnection(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
  XSetIOErrorExitHandler(display_, &XConnection::OnConnectionLost, this);
}

XConnection::~XConnection() {
  XCloseDisplay(display_);
}

void XConnection::OnConnectionLost(Display* /*display*/, void* self) {
  // Returning instead of exiting leaves the program running without this connection.
  static_cast<XConnection*>(self)->broken_ = true;
}

Atom XConnection::Intern(const std::string& name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  const Atom atom = XInternAtom(display_, name.c_str(), False);
  atoms_.emplace(name, atom);
  return atom;
}

std::optional<std::vector<unsigned long>> XConnection::Property32(Window window, Atom property,
                                                                  Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* raw = nullptr;
  ErrorTrap trap(display_);
  const int status = XGetWindowProperty(display_, window, property, 0, kMaxPropertyItems, False,
                                        type, &actual_type, &format, &count, &remaining, &raw);
  XMemory<unsigned char> data(raw);
  if (status != Success || trap.Failed() || actual_type != type || format != 32) {
    return std::nullopt;
  }
  // Xlib hands 32-bit items over as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(data.get());
  return std::vector<unsigned long>(items, items + count);
}

std::optional<std::vector<Window>> XConnection::WindowList(const char* property) {
  auto items = Property32(root_, Intern(property), XA_WINDOW);
  if (!items) return std::nullopt;
  return std::vector<Window>(items->begin(), items->end());
}

std::optional<XConnection::Tree> XConnection::QueryTree(Window window) {
  Window root = None;
  Window parent = None;
  Window* raw = nullptr;
  unsigned count = 0;
  ErrorTrap trap(display_);
  const Status status = XQueryTree(display_, window, &root, &parent, &raw, &count);
  XMemory<Window> children(raw);
  if (status == 0 || trap.Failed()) return std::nullopt;
  return Tree{parent, std::vector<Window>(children.get(), children.get() + count)};
}

}  // namespace zelko::x11
