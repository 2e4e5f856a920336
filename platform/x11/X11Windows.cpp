#include "platform/x11/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string_view>

#include "platform/x11/Clock.h"

namespace zelko::x11 {

namespace {

// The activation request comes from a tool acting for the user, like a pager: window
// managers then honour it without focus-stealing checks.
constexpr long kSourcePager = 2;
// Activation waits for the focus to arrive, because keys typed before would go elsewhere:
// first for the window manager, then, if it did not act, for the direct request; all in all
// never longer than this.
constexpr std::uint64_t kActivationWaitMs = 400;
constexpr std::uint64_t kWindowManagerFocusWaitMs = 250;
constexpr int kPollMs = 5;
// Frames of window managers without the client list hold the client one or two levels down.
constexpr int kMaxFrameDepth = 2;
constexpr int kMaxFocusDepth = 32;

}  // namespace

X11Windows::~X11Windows() {
  if (clock_window_ != None && !x_.Broken()) XDestroyWindow(x_.display(), clock_window_);
}

Window X11Windows::FindByClass(const std::string& name) {
  return FindClient(name, nullptr);
}

Window X11Windows::FindByClassAndRole(const std::string& name, const std::string& role_prefix) {
  return FindClient(name, &role_prefix);
}

Window X11Windows::FindClient(const std::string& name, const std::string* role_prefix) {
  if (name.empty()) return None;
  Window unmapped = None;
  for (const Window window : ClientWindows()) {
    if (!HasClass(window, &name)) continue;
    if (role_prefix != nullptr && !HasRolePrefix(window, *role_prefix)) continue;
    if (IsShown(window)) return window;
    if (unmapped == None) unmapped = window;
  }
  return unmapped;
}

std::vector<Window> X11Windows::ClientWindows() {
  // The stacking list runs bottom to top; search from the top like the window order does.
  if (auto stacking = x_.WindowList("_NET_CLIENT_LIST_STACKING")) {
    std::reverse(stacking->begin(), stacking->end());
    return *stacking;
  }
  if (auto clients = x_.WindowList("_NET_CLIENT_LIST")) return *clients;
  std::vector<Window> clients;
  CollectClients(x_.root(), 0, clients);
  return clients;
}

void X11Windows::CollectClients(Window parent, int depth, std::vector<Window>& clients) {
  const auto tree = x_.QueryTree(parent);
  if (!tree) return;
  for (auto child = tree->children.rbegin(); child != tree->children.rend(); ++child) {
    if (HasClass(*child, nullptr)) {
      clients.push_back(*child);
    } else if (depth < kMaxFrameDepth) {
      CollectClients(*child, depth + 1, clients);
    }
  }
}

// Whether the window has a WM_CLASS at all (name nullptr) or one whose instance or class is
// the name.
bool X11Windows::HasClass(Window window, const std::string* name) {
  XClassHint hint{};
  ErrorTrap trap(x_.display());
  const Status status = XGetClassHint(x_.display(), window, &hint);
  XMemory<char> instance(hint.res_name);
  XMemory<char> klass(hint.res_class);
  if (status == 0 || trap.Failed()) return false;
  if (name == nullptr) return true;
  return (instance && *name == instance.get()) || (klass && *name == klass.get());
}

bool X11Windows::HasRolePrefix(Window window, const std::string& prefix) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(x_.display());
  // A role is a short name; the first 1024 bytes hold any prefix worth comparing.
  const int status =
      XGetWindowProperty(x_.display(), window, x_.Intern("WM_WINDOW_ROLE"), 0, 256, False,
                         AnyPropertyType, &type, &format, &count, &after, &data);
  XMemory<unsigned char> owned(data);
  if (status != Success || trap.Failed() || format != 8 || data == nullptr) return false;
  const std::string_view role(reinterpret_cast<const char*>(data), count);
  return role.starts_with(prefix);
}

bool X11Windows::IsShown(Window window) {
  XWindowAttributes attributes{};
  ErrorTrap trap(x_.display());
  const Status status = XGetWindowAttributes(x_.display(), window, &attributes);
  return status != 0 && !trap.Failed() && attributes.map_state == IsViewable;
}

bool X11Windows::IsIconic(Window window) {
  const Atom wm_state = x_.Intern("WM_STATE");
  if (const auto state = x_.Property32(window, wm_state, wm_state)) {
    if (!state->empty() && state->front() == IconicState) return true;
  }
  const auto net_state = x_.Property32(window, x_.Intern("_NET_WM_STATE"), XA_ATOM);
  const Atom hidden = x_.Intern("_NET_WM_STATE_HIDDEN");
  return net_state && std::find(net_state->begin(), net_state->end(), hidden) != net_state->end();
}

void X11Windows::Restore(Window window) {
  {
    // Mapping an iconic window asks the window manager to show it again.
    ErrorTrap trap(x_.display());
    XMapRaised(x_.display(), window);
  }
  Activate(window);
}

void X11Windows::BringToTop(Window window) {
  {
    ErrorTrap trap(x_.display());
    XRaiseWindow(x_.display(), window);
  }
  Activate(window);
}

bool X11Windows::WindowManagerSupports(const char* hint) {
  // A window manager that has gone away leaves its properties behind: its check window must
  // still exist and point to itself.
  const Atom check = x_.Intern("_NET_SUPPORTING_WM_CHECK");
  const auto wm = x_.Property32(x_.root(), check, XA_WINDOW);
  if (!wm || wm->empty()) return false;
  const auto self = x_.Property32(wm->front(), check, XA_WINDOW);
  if (!self || self->empty() || self->front() != wm->front()) return false;
  const auto supported = x_.Property32(x_.root(), x_.Intern("_NET_SUPPORTED"), XA_ATOM);
  return supported &&
         std::find(supported->begin(), supported->end(), x_.Intern(hint)) != supported->end();
}

Time X11Windows::ServerTime() {
  Display* display = x_.display();
  if (clock_window_ == None) {
    clock_window_ = XCreateSimpleWindow(display, x_.root(), -1, -1, 1, 1, 0, 0, 0);
    XSelectInput(display, clock_window_, PropertyChangeMask);
  }
  const Atom stamp = x_.Intern("_ZELKO_TIME_STAMP");
  XChangeProperty(display, clock_window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  // After the round trip the notice of the change is in the queue.
  XSync(display, False);
  XEvent event;
  if (XCheckTypedWindowEvent(display, clock_window_, PropertyNotify, &event)) {
    return event.xproperty.time;
  }
  return CurrentTime;
}

void X11Windows::Activate(Window window) {
  Display* display = x_.display();
  const std::uint64_t start = MonotonicMilliseconds();
  const std::uint64_t deadline = start + kActivationWaitMs;
  const Time time = ServerTime();
  if (WindowManagerSupports("_NET_ACTIVE_WINDOW")) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = x_.Intern("_NET_ACTIVE_WINDOW");
    request.xclient.format = 32;
    request.xclient.data.l[0] = kSourcePager;
    request.xclient.data.l[1] = static_cast<long>(time);
    XSendEvent(display, x_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(display);
    if (WaitFor(&X11Windows::HasFocus, window, start + kWindowManagerFocusWaitMs)) return;
  }
  // No window manager did it: raise and focus the window directly, once it can be seen.
  {
    ErrorTrap trap(display);
    XRaiseWindow(display, window);
  }
  if (!WaitFor(&X11Windows::IsShown, window, deadline)) return;
  {
    ErrorTrap trap(display);
    XSetInputFocus(display, window, RevertToParent, time);
  }
  WaitFor(&X11Windows::HasFocus, window, deadline);
}

// Whether the focus is on the window or inside it.
bool X11Windows::HasFocus(Window window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x_.display(), &focus, &revert);
  for (int depth = 0; depth < kMaxFocusDepth && focus != None && focus != PointerRoot; ++depth) {
    if (focus == window) return true;
    if (focus == x_.root()) return false;
    const auto tree = x_.QueryTree(focus);
    if (!tree) return false;
    focus = tree->parent;
  }
  return false;
}

bool X11Windows::WaitFor(bool (X11Windows::*condition)(Window), Window window,
                         std::uint64_t deadline_ms) {
  while (true) {
    if ((this->*condition)(window)) return true;
    if (MonotonicMilliseconds() >= deadline_ms) return false;
    SleepMilliseconds(kPollMs);
  }
}

}  // namespace zelko::x11
