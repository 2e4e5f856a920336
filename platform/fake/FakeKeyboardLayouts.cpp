// The answers of VkKeyScanA and MapVirtualKeyA (key code to scan code) on the US and the
// German Windows keyboard layouts, for the characters of the Windows-1252 code page.

#include <utility>

#include "platform/fake/FakePlatform.h"

namespace zelko {

namespace {

// The high byte of a VkKeyScan answer holds the modifiers: kShift sets 1 (Shift), kAltGr sets 6,
// which is Ctrl 2 plus Alt 4.
constexpr std::uint16_t kNone = 0xFFFF;
constexpr std::uint16_t kShift = 0x100;
constexpr std::uint16_t kAltGr = 0x600;  // Ctrl + Alt

using Keys = std::initializer_list<std::pair<unsigned char, std::uint16_t>>;

// Later pairs overwrite both earlier pairs and the entries already in the table, so a layout's
// list overrides the common defaults.
void Put(std::array<std::uint16_t, 256>& table, Keys keys) {
  for (const auto& [ch, key] : keys) table[ch] = key;
}

// Starts with every character untypable and fills in what both layouts share: control keys,
// letters and digits. A lower-case letter answers its upper-case key code without modifiers and
// the upper-case letter the same code with Shift; e.g. 'b' gives 0x42 and 'B' gives 0x142.
std::array<std::uint16_t, 256> CommonKeys() {
  std::array<std::uint16_t, 256> table;
  table.fill(kNone);
  table[' '] = 0x20;
  table[8] = 0x08;
  table[9] = 0x09;
  table[13] = 0x0D;
  table[27] = 0x1B;
  table[0x7F] = 0x0208;  // DEL is Ctrl + Backspace on both layouts
  for (char c = 'a'; c <= 'z'; ++c) {
    table[static_cast<unsigned char>(c)] = static_cast<std::uint16_t>(c - 'a' + 'A');
    table[static_cast<unsigned char>(c - 'a' + 'A')] =
        static_cast<std::uint16_t>(kShift | (c - 'a' + 'A'));
  }
  // Digits answer their own character code as key code, with no modifier.
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = c;
  return table;
}

// Value-initialised to zero, so any key code without an entry maps to scan code 0.
std::array<std::uint8_t, 256> CommonScanCodes() {
  std::array<std::uint8_t, 256> table{};
  const std::pair<std::uint8_t, std::uint8_t> codes[] = {
      {0x03, 0x46}, {0x08, 0x0E}, {0x09, 0x0F}, {0x0C, 0x4C}, {0x13, 0x45}, {0x14, 0x3A},
      {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x1B, 0x01}, {0x20, 0x39},
      {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B}, {0x26, 0x48},
      {0x27, 0x4D}, {0x28, 0x50}, {0x2D, 0x52}, {0x2E, 0x53}, {0x30, 0x0B}, {0x31, 0x02},
      {0x32, 0x03}, {0x33, 0x04}, {0x34, 0x05}, {0x35, 0x06}, {0x36, 0x07}, {0x37, 0x08},
      {0x38, 0x09}, {0x39, 0x0A}, {'A', 0x1E},  {'B', 0x30},  {'C', 0x2E},  {'D', 0x20},
      {'E', 0x12},  {'F', 0x21},  {'G', 0x22},  {'H', 0x23},  {'I', 0x17},  {'J', 0x24},
      {'K', 0x25},  {'L', 0x26},  {'M', 0x32},  {'N', 0x31},  {'O', 0x18},  {'P', 0x19},
      {'Q', 0x10},  {'R', 0x13},  {'S', 0x1F},  {'T', 0x14},  {'U', 0x16},  {'V', 0x2F},
      {'W', 0x11},  {'X', 0x2D},  {'Y', 0x15},  {'Z', 0x2C},  {0x70, 0x3B}, {0x71, 0x3C},
      {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40}, {0x76, 0x41}, {0x77, 0x42},
      {0x78, 0x43}, {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58}, {0xA0, 0x2A}, {0xA1, 0x36},
      {0xA2, 0x1D}, {0xA3, 0x1D}, {0xA4, 0x38}, {0xA5, 0x38}, {0xE2, 0x56},
  };
  for (const auto& [vk, scan] : codes) table[vk] = scan;
  return table;
}

}  // namespace

// The US layout adds its punctuation to the common table; every other layout value takes the
// German list. In the German list some characters need AltGr and some bytes above 127 become
// typable.
std::array<std::uint16_t, 256> FakeKeyScanTable(FakeLayout layout) {
  auto table = CommonKeys();
  if (layout == FakeLayout::kUnitedStates) {
    Put(table,
        {{'!', kShift | 0x31}, {'@', kShift | 0x32}, {'#', kShift | 0x33}, {'$', kShift | 0x34},
         {'%', kShift | 0x35}, {'^', kShift | 0x36}, {'&', kShift | 0x37}, {'*', kShift | 0x38},
         {'(', kShift | 0x39}, {')', kShift | 0x30}, {';', 0xBA},          {':', kShift | 0xBA},
         {'=', 0xBB},          {'+', kShift | 0xBB}, {',', 0xBC},          {'<', kShift | 0xBC},
         {'-', 0xBD},          {'_', kShift | 0xBD}, {'.', 0xBE},          {'>', kShift | 0xBE},
         {'/', 0xBF},          {'?', kShift | 0xBF}, {'`', 0xC0},          {'~', kShift | 0xC0},
         {'[', 0xDB},          {'{', kShift | 0xDB}, {'\\', 0xDC},         {'|', kShift | 0xDC},
         {']', 0xDD},          {'}', kShift | 0xDD}, {'\'', 0xDE},         {'"', kShift | 0xDE}});
  } else {
    // E.g. '@' answers kAltGr | 'Q', that is 0x651: the Q key code with Ctrl and Alt in the high
    // byte.
    Put(table,
        {{'!', kShift | 0x31},  {'"', kShift | 0x32},  {0xA7, kShift | 0x33}, {'$', kShift | 0x34},
         {'%', kShift | 0x35},  {'&', kShift | 0x36},  {'/', kShift | 0x37},  {'(', kShift | 0x38},
         {')', kShift | 0x39},  {'=', kShift | 0x30},  {0xB2, kAltGr | 0x32}, {0xB3, kAltGr | 0x33},
         {'{', kAltGr | 0x37},  {'[', kAltGr | 0x38},  {']', kAltGr | 0x39},  {'}', kAltGr | 0x30},
         {'\\', kAltGr | 0xDB}, {'@', kAltGr | 'Q'},   {0x80, kAltGr | 'E'},  {'~', kAltGr | 0xBB},
         {'|', kAltGr | 0xE2},  {0xB5, kAltGr | 'M'},  {0xDF, 0xDB},          {'?', kShift | 0xDB},
         {0xB4, 0xDD},          {'`', kShift | 0xDD},  {'^', 0xDC},           {0xB0, kShift | 0xDC},
         {0xFC, 0xBA},          {0xDC, kShift | 0xBA}, {'+', 0xBB},           {'*', kShift | 0xBB},
         {0xF6, 0xC0},          {0xD6, kShift | 0xC0}, {0xE4, 0xDE},          {0xC4, kShift | 0xDE},
         {'#', 0xBF},           {'\'', kShift | 0xBF}, {',', 0xBC},           {';', kShift | 0xBC},
         {'.', 0xBE},           {':', kShift | 0xBE},  {'-', 0xBD},           {'_', kShift | 0xBD},
         {'<', 0xE2},           {'>', kShift | 0xE2}});
  }
  return table;
}

// The common codes plus the layout's own codes for the punctuation key codes, since the same key
// code sits on a different scan code in each layout.
std::array<std::uint8_t, 256> FakeScanCodeTable(FakeLayout layout) {
  auto table = CommonScanCodes();
  if (layout == FakeLayout::kUnitedStates) {
    const std::pair<std::uint8_t, std::uint8_t> oem[] = {
        {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
        {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28}};
    for (const auto& [vk, scan] : oem) table[vk] = scan;
  } else {
    // Y and Z swap places; the punctuation keys carry other key codes.
    const std::pair<std::uint8_t, std::uint8_t> keys[] = {
        {'Y', 0x2C},  {'Z', 0x15},  {0xBA, 0x1A}, {0xBB, 0x1B}, {0xBC, 0x33},
        {0xBD, 0x35}, {0xBE, 0x34}, {0xBF, 0x2B}, {0xC0, 0x27}, {0xDB, 0x0C},
        {0xDC, 0x29}, {0xDD, 0x0D}, {0xDE, 0x28}};
    // Overwriting 'Y' and 'Z' keeps the letters' key codes from FakeKeyScanTable while swapping
    // their physical keys; e.g. 'z' still answers key code 'Z' but maps to scan code 0x15, the
    // code the US layout gives 'Y'.
    for (const auto& [vk, scan] : keys) table[vk] = scan;
  }
  return table;
}

}  // namespace zelko
