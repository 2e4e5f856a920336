#pragma once
// Global hot keys: keys grabbed on the root window, also with Num Lock and Caps Lock on, on
// a connection of their own whose only events are the grabbed keys, so that the program's
// event loop can wait on its file descriptor.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/x11/XConnection.h"

namespace zelko::x11 {

class X11HotKeys {
 public:
  explicit X11HotKeys(std::unique_ptr<XConnection> connection);
  X11HotKeys(const X11HotKeys&) = delete;
  X11HotKeys& operator=(const X11HotKeys&) = delete;

  int FileDescriptor() const;
  bool Broken() const { return x_->Broken(); }
  // Modifiers as kHotKeyAlt, kHotKeyControl, kHotKeyShift. False when another program has
  // the key or the key is not on the keyboard.
  bool Register(int id, unsigned modifiers, std::uint8_t virtual_key);
  void Unregister(int id);
  // Reads every waiting event and reports the pressed hot keys by id.
  void Dispatch(const std::function<void(int)>& pressed);

 private:
  struct HotKey {
    unsigned modifiers;  // X modifier mask
    std::uint8_t virtual_key;
    KeyCode keycode = 0;
  };
  bool Grab(HotKey& key);
  void Ungrab(const HotKey& key);
  std::vector<unsigned> LockVariants();

  std::unique_ptr<XConnection> x_;
  std::map<int, HotKey> keys_;
};

}  // namespace zelko::x11
