#pragma once
// The few tools with which Zelko drives another program from outside: a wait that keeps the
// own windows responsive, the search for a top-level window by its class, the activation of
// that window, and the typing of a keystroke string through simulated key events.
//
// A keystroke string is read byte by byte; each byte is one instruction:
//   0..31     press and release the key whose virtual-key code is the byte (9 Tab, 13 Enter)
//   32..227   type the character with the key the keyboard layout gives for it
//   228..239  press and release F1..F12
//   240..249  press and release a navigation key (NavigationKeyCodes)
//   250..255  press (even byte) or release (odd byte) Shift, Ctrl or Alt (ModifierKeyCodes)

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Platform.h"

namespace zelko {

constexpr unsigned char kFirstCharacterByte = 32;
constexpr unsigned char kFirstFunctionKeyByte = 228;
constexpr unsigned char kFirstNavigationKeyByte = 240;
constexpr unsigned char kFirstModifierByte = 250;
// Virtual-key code of F1 is the function-key byte minus this.
constexpr unsigned kFunctionKeyOffset = 116;

// Virtual-key codes of the navigation bytes, indexed by byte - 240: Home, End, Up, Down,
// Left, Right, Page Up, Page Down, Insert, Delete.
constexpr std::array<std::uint8_t, 10> NavigationKeyCodes = {0x24, 0x23, 0x26, 0x28, 0x25,
                                                             0x27, 0x21, 0x22, 0x2D, 0x2E};
// Shift, Ctrl and Alt, indexed by (byte - 250) / 2.
constexpr std::array<std::uint8_t, 3> ModifierKeyCodes = {0x10, 0x11, 0x12};

// Shift added around a character is always sent with this scan code.
constexpr std::uint8_t kShiftScanCode = 42;
constexpr std::uint8_t kShiftKeyCode = 0x10;
// The right Alt key, which is AltGr on layouts with a third level.
constexpr std::uint8_t kAltGrKeyCode = 0xA5;

// The flag word of a key event: 0 for a press, the key-up flag for a release.
constexpr std::uint32_t KeyEventFlags(bool release) {
  return release ? kKeyEventKeyUp : 0;
}

// Waits at least the given milliseconds, running the message loop at least once and then
// again and again until the time is up. Zero or a negative value runs the loop once.
void DelayWithMessages(Platform& platform, int milliseconds);

// A top-level window whose class is exactly the name; the null handle for none, for the empty
// name and for names longer than 255 characters.
WindowHandle FindWindowByClass(Platform& platform, std::string_view class_name);

// Restores the window if it is minimised, otherwise brings it to the top. Nothing for the
// null handle.
void ActivateWindow(Platform& platform, WindowHandle window);

// Types the keystroke string into whichever window has the keyboard focus, running the
// message loop after each byte. A modifier the string presses and never releases stays down.
void SendKeyString(Platform& platform, std::string_view keys);

}  // namespace zelko
