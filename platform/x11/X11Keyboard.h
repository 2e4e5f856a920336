#pragma once
// Simulated typing through XTest on the active XKB layout, answering in the terms of the
// Windows keyboard functions: a character's key as a virtual-key code with the modifiers the
// layout asks for (1 Shift, 6 AltGr, 7 both), the key's scan code, and key events by
// virtual-key code.
//
// Letters, digits and space carry their Windows virtual-key codes; the other keys of the
// layout get free codes that this object remembers. A character the layout lacks is typed
// through a spare key (one without keysyms) that carries the character for the moment and is
// cleared again once it has been released for a while, so that the receiving program has
// read the changed mapping before it changes back.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/x11/KeyboardMap.h"
#include "platform/x11/XConnection.h"

namespace zelko::x11 {

class X11Keyboard {
 public:
  // Nothing when the server lacks the XTest or the keyboard extension.
  static std::unique_ptr<X11Keyboard> Create(XConnection& connection);
  // Releases the keys it still holds and clears the spare keys.
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  std::uint16_t VkKeyScan(unsigned char ch);
  std::uint8_t MapVirtualKey(std::uint8_t virtual_key);
  void KeyEvent(std::uint8_t virtual_key, bool release);

 private:
  struct Spare {
    KeyCode keycode;
    KeySym keysym = NoSymbol;
    bool down = false;
    std::uint64_t last_use_ms = 0;
  };

  X11Keyboard(XConnection& connection, int xkb_event_base);
  // Reads the server's notices about mapping and group changes; fetches the map when stale.
  const KeyboardMap* Map();
  KeyCode KeycodeOf(std::uint8_t virtual_key);
  bool IsModifier(KeyCode keycode) const;
  std::uint8_t VirtualKeyOf(KeyCode keycode);
  std::optional<KeyCode> LendSpare(KeySym keysym);
  void ClearSettledSpares(bool wait);
  void SetSpareSymbol(Spare& spare, KeySym keysym);
  void SettleForeignModifiers();
  void FakeKey(KeyCode keycode, bool press);

  XConnection& x_;
  int xkb_event_base_;
  int group_ = 0;
  std::optional<KeyboardMap> map_;
  // Keys behind virtual-key codes that this object gave out.
  std::array<KeyCode, 256> given_{};
  std::map<KeyCode, std::uint8_t> free_code_of_key_;
  std::vector<Spare> spares_;
  std::set<KeyCode> pressed_;
  // Foreign modifiers that stayed down through a wait; not waited for again.
  std::set<KeyCode> given_up_;
};

}  // namespace zelko::x11
