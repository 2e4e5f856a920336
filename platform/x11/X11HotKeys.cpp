#include "platform/x11/X11HotKeys.h"

#include <X11/keysym.h>

#include "platform/Platform.h"
#include "platform/x11/KeySymbols.h"

namespace zelko::x11 {

namespace {

// The modifiers that tell hot keys apart; lock states are ignored.
constexpr unsigned kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

unsigned XModifiers(unsigned modifiers) {
  unsigned mask = 0;
  if ((modifiers & kHotKeyAlt) != 0) mask |= Mod1Mask;
  if ((modifiers & kHotKeyControl) != 0) mask |= ControlMask;
  if ((modifiers & kHotKeyShift) != 0) mask |= ShiftMask;
  return mask;
}

struct ModifierMapDeleter {
  void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};

}  // namespace

X11HotKeys::X11HotKeys(std::unique_ptr<XConnection> connection) : x_(std::move(connection)) {}

int X11HotKeys::FileDescriptor() const {
  return ConnectionNumber(x_->display());
}

std::vector<unsigned> X11HotKeys::LockVariants() {
  unsigned num_lock = 0;
  const KeyCode num_lock_key = XKeysymToKeycode(x_->display(), XK_Num_Lock);
  std::unique_ptr<XModifierKeymap, ModifierMapDeleter> map(XGetModifierMapping(x_->display()));
  if (map && num_lock_key != 0) {
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int i = 0; i < map->max_keypermod; ++i) {
        if (map->modifiermap[modifier * map->max_keypermod + i] == num_lock_key) {
          num_lock = 1u << modifier;
        }
      }
    }
  }
  std::vector<unsigned> variants = {0, LockMask};
  if (num_lock != 0) {
    variants.push_back(num_lock);
    variants.push_back(num_lock | LockMask);
  }
  return variants;
}

bool X11HotKeys::Grab(HotKey& key) {
  key.keycode = XKeysymToKeycode(x_->display(), VirtualKeyKeysym(key.virtual_key));
  if (key.keycode == 0) return false;
  ErrorTrap trap(x_->display());
  for (const unsigned variant : LockVariants()) {
    XGrabKey(x_->display(), key.keycode, key.modifiers | variant, x_->root(), False, GrabModeAsync,
             GrabModeAsync);
  }
  if (!trap.Failed()) return true;
  // Another program holds the key, at least in one of its variants.
  Ungrab(key);
  key.keycode = 0;
  return false;
}

void X11HotKeys::Ungrab(const HotKey& key) {
  if (key.keycode == 0) return;
  ErrorTrap trap(x_->display());
  for (const unsigned variant : LockVariants()) {
    XUngrabKey(x_->display(), key.keycode, key.modifiers | variant, x_->root());
  }
}

bool X11HotKeys::Register(int id, unsigned modifiers, std::uint8_t virtual_key) {
  Unregister(id);
  HotKey key{XModifiers(modifiers), virtual_key};
  if (!Grab(key)) return false;
  keys_[id] = key;
  return true;
}

void X11HotKeys::Unregister(int id) {
  const auto it = keys_.find(id);
  if (it == keys_.end()) return;
  Ungrab(it->second);
  keys_.erase(it);
}

void X11HotKeys::Dispatch(const std::function<void(int)>& pressed) {
  Display* display = x_->display();
  while (!x_->Broken() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify && event.xmapping.request != MappingPointer) {
      // The key may sit on another keycode now: grab it there.
      XRefreshKeyboardMapping(&event.xmapping);
      for (auto& [id, key] : keys_) {
        Ungrab(key);
        Grab(key);
      }
    } else if (event.type == KeyPress) {
      std::vector<int> ids;
      for (const auto& [id, key] : keys_) {
        if (key.keycode == event.xkey.keycode &&
            (event.xkey.state & kRelevantModifiers) == key.modifiers) {
          ids.push_back(id);
        }
      }
      // The handler may register or unregister keys.
      for (const int id : ids) pressed(id);
    }
  }
}

}  // namespace zelko::x11
