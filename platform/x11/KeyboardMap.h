#pragma once
// A snapshot of the server's keyboard mapping (XKB) in the active group: which key and which
// modifiers type a keysym, and which keys are free.

#include <X11/XKBlib.h>

#include <memory>
#include <optional>
#include <vector>

namespace zelko::x11 {

struct KeyPosition {
  KeyCode keycode;
  unsigned modifiers;  // real modifier mask: ShiftMask and/or the third-level modifier
};

class KeyboardMap {
 public:
  // Nothing when the server has no keyboard extension.
  static std::optional<KeyboardMap> Fetch(Display* display, int group);

  // The key that types one of the keysyms with the fewest modifiers (none, Shift, the third
  // level, both); nothing when no key of the active group types them that way.
  std::optional<KeyPosition> Find(const std::vector<KeySym>& keysyms) const;
  // The keysym on a level of a key in the active group.
  KeySym SymAt(KeyCode keycode, int level) const;
  // The modifiers a key sets (0 for a key that is no modifier).
  unsigned ModifiersOf(KeyCode keycode) const;
  // The modifier the third-level key (AltGr) sets; 0 when the layout has none.
  unsigned ThirdLevelModifier() const { return third_level_; }
  // Keys without any keysym, highest first: they can carry a keysym for a moment.
  std::vector<KeyCode> SpareKeycodes() const;

 private:
  struct Free {
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, 0, True); }
  };
  KeyboardMap(XkbDescPtr desc, int group);
  int EffectiveGroup(KeyCode keycode) const;
  std::optional<unsigned> LevelModifiers(KeyCode keycode, int level) const;

  std::unique_ptr<XkbDescRec, Free> desc_;
  int group_;
  unsigned third_level_ = 0;
};

}  // namespace zelko::x11
