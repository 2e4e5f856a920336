#include "platform/x11/KeySymbols.h"

#define XK_MISCELLANY
#define XK_XKB_KEYS
#define XK_LATIN1
#define XK_LATIN2
#define XK_LATIN9
#define XK_PUBLISHING
#define XK_TECHNICAL
#define XK_CURRENCY
#include <X11/keysymdef.h>

#include <array>
#include <utility>

namespace zelko::x11 {

namespace {

// Unicode keysyms are the code point plus this.
constexpr KeySym kUnicodeKeysymBase = 0x1000000;

struct HighCharacter {
  std::uint32_t unicode;  // 0: the byte is unassigned
  KeySym named;           // NoSymbol: only the Unicode keysym exists
};

// Windows-1252 0x80..0x9F.
constexpr std::array<HighCharacter, 32> kHighCharacters = {{
    {0x20AC, XK_EuroSign},
    {0, NoSymbol},
    {0x201A, XK_singlelowquotemark},
    {0x0192, XK_function},
    {0x201E, XK_doublelowquotemark},
    {0x2026, XK_ellipsis},
    {0x2020, XK_dagger},
    {0x2021, XK_doubledagger},
    {0x02C6, NoSymbol},
    {0x2030, XK_permille},
    {0x0160, XK_Scaron},
    {0x2039, NoSymbol},
    {0x0152, XK_OE},
    {0, NoSymbol},
    {0x017D, XK_Zcaron},
    {0, NoSymbol},
    {0, NoSymbol},
    {0x2018, XK_leftsinglequotemark},
    {0x2019, XK_rightsinglequotemark},
    {0x201C, XK_leftdoublequotemark},
    {0x201D, XK_rightdoublequotemark},
    {0x2022, XK_enfilledcircbullet},
    {0x2013, XK_endash},
    {0x2014, XK_emdash},
    {0x02DC, NoSymbol},
    {0x2122, XK_trademark},
    {0x0161, XK_scaron},
    {0x203A, NoSymbol},
    {0x0153, XK_oe},
    {0, NoSymbol},
    {0x017E, XK_zcaron},
    {0x0178, XK_Ydiaeresis},
}};

constexpr std::pair<std::uint8_t, KeySym> kFixedKeys[] = {
    {0x08, XK_BackSpace}, {0x09, XK_Tab},     {0x0C, XK_Clear},
    {0x0D, XK_Return},    {0x10, XK_Shift_L}, {0x11, XK_Control_L},
    {0x12, XK_Alt_L},     {0x13, XK_Pause},   {0x14, XK_Caps_Lock},
    {0x1B, XK_Escape},    {0x20, XK_space},   {0x21, XK_Prior},
    {0x22, XK_Next},      {0x23, XK_End},     {0x24, XK_Home},
    {0x25, XK_Left},      {0x26, XK_Up},      {0x27, XK_Right},
    {0x28, XK_Down},      {0x2D, XK_Insert},  {0x2E, XK_Delete},
    {0xA0, XK_Shift_L},   {0xA1, XK_Shift_R}, {0xA2, XK_Control_L},
    {0xA3, XK_Control_R}, {0xA4, XK_Alt_L},   {0xA5, XK_ISO_Level3_Shift},
};

constexpr std::uint8_t kF1 = 0x70;
constexpr std::uint8_t kF12 = 0x7B;

}  // namespace

std::vector<KeySym> CharacterKeysyms(unsigned char ch) {
  if ((ch >= 0x20 && ch <= 0x7E) || ch >= 0xA0) return {ch};  // Latin-1 keysyms are the code
  if (ch < 0x80 || ch > 0x9F) return {};
  const HighCharacter& high = kHighCharacters[ch - 0x80];
  if (high.unicode == 0) return {};
  std::vector<KeySym> keysyms;
  if (high.named != NoSymbol) keysyms.push_back(high.named);
  keysyms.push_back(kUnicodeKeysymBase + high.unicode);
  return keysyms;
}

KeySym VirtualKeyKeysym(std::uint8_t virtual_key) {
  if (virtual_key >= '0' && virtual_key <= '9') return virtual_key;
  if (virtual_key >= 'A' && virtual_key <= 'Z') return virtual_key - 'A' + XK_a;
  if (virtual_key >= kF1 && virtual_key <= kF12) return XK_F1 + (virtual_key - kF1);
  for (const auto& [code, keysym] : kFixedKeys) {
    if (code == virtual_key) return keysym;
  }
  return NoSymbol;
}

std::uint8_t VirtualKeyOfKeysym(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::uint8_t>(keysym - XK_a + 'A');
  if ((keysym >= XK_A && keysym <= XK_Z) || (keysym >= XK_0 && keysym <= XK_9) ||
      keysym == XK_space) {
    return static_cast<std::uint8_t>(keysym);
  }
  return 0;
}

}  // namespace zelko::x11
