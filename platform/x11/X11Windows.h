#pragma once
// Top-level windows of other programs: found by WM_CLASS, tested for being minimised,
// restored or raised, and given the keyboard focus, because on X11 typed keys go to the
// focused window and raising alone leaves the focus where it was.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/XConnection.h"

namespace zelko::x11 {

class X11Windows {
 public:
  explicit X11Windows(XConnection& connection) : x_(connection) {}
  ~X11Windows();
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  // A client window whose WM_CLASS instance or class is exactly the name, topmost first and
  // a mapped one before an unmapped one; None for no match and for the empty name.
  Window FindByClass(const std::string& name);
  // The same among the windows whose WM_WINDOW_ROLE starts with the prefix. The window
  // manager's stacking list runs in the order of activation, since activating a window
  // raises it, so the first match from the top is the one active most recently.
  Window FindByClassAndRole(const std::string& name, const std::string& role_prefix);
  bool IsIconic(Window window);
  void Restore(Window window);
  void BringToTop(Window window);

 private:
  std::vector<Window> ClientWindows();
  void CollectClients(Window parent, int depth, std::vector<Window>& clients);
  // The topmost client with the class and, unless role_prefix is nullptr, the role prefix; a
  // shown one before one that is minimised or hidden.
  Window FindClient(const std::string& name, const std::string* role_prefix);
  bool HasClass(Window window, const std::string* name);
  bool HasRolePrefix(Window window, const std::string& prefix);
  bool IsShown(Window window);
  bool WindowManagerSupports(const char* hint);
  Time ServerTime();
  void Activate(Window window);
  bool HasFocus(Window window);
  // Whether the condition came true before the deadline on the monotonic clock.
  bool WaitFor(bool (X11Windows::*condition)(Window), Window window, std::uint64_t deadline_ms);

  XConnection& x_;
  // An unmapped window of our own, whose property changes tell the server's current time.
  Window clock_window_ = None;
};

}  // namespace zelko::x11
