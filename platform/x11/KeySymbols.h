#pragma once
// What the keyboard layer's codes mean as X keysyms: the characters of the Windows-1252 code
// page and the virtual-key codes with a fixed meaning.

#include <X11/X.h>

#include <cstdint>
#include <vector>

namespace zelko::x11 {

// The keysyms that stand for the Windows-1252 character ch: the Latin-1 keysym, or for the
// characters 0x80..0x9F the named keysym and the Unicode keysym, as layouts use either. Empty
// for bytes that name no printable character.
std::vector<KeySym> CharacterKeysyms(unsigned char ch);

// The keysym of a virtual-key code with a fixed key: control keys, F1..F12, navigation and
// modifier keys, space, letters and digits. NoSymbol for every other code.
KeySym VirtualKeyKeysym(std::uint8_t virtual_key);

// The virtual-key code a key carries on Windows when its keysyms are these: the letter or
// digit it types, or space; 0 for any other key.
std::uint8_t VirtualKeyOfKeysym(KeySym keysym);

}  // namespace zelko::x11
