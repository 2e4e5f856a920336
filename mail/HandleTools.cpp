#include "mail/HandleTools.h"

#include <algorithm>
#include <string>

namespace zelko {

namespace {

// The layout's answer when it has no key for a character.
constexpr std::uint16_t kNoKey = 0xFFFF;
// Modifier byte of a layout answer: Shift, and Ctrl + Alt which is the AltGr level.
constexpr unsigned kLayoutShift = 1;
constexpr unsigned kLayoutAltGr = 6;
// Longest wait slice between two rounds of the message loop, so that a wait does not keep a
// processor busy and the windows still answer promptly.
constexpr int kWaitSliceMilliseconds = 10;
constexpr std::size_t kMaxClassNameLength = 255;

// The key for a byte below 250, as a layout answer: low byte the virtual-key code, high byte
// the modifiers the layout asks for.
std::uint16_t KeyForByte(Platform& platform, unsigned char byte) {
  if (byte >= kFirstNavigationKeyByte) return NavigationKeyCodes[byte - kFirstNavigationKeyByte];
  if (byte >= kFirstFunctionKeyByte) return static_cast<std::uint16_t>(byte - kFunctionKeyOffset);
  if (byte < kFirstCharacterByte) return byte;
  return platform.VkKeyScan(byte);
}

void SendKey(Platform& platform, std::uint8_t key, std::uint8_t scan_code, bool release) {
  platform.KeyEvent(key, scan_code, KeyEventFlags(release));
}

// Presses and releases the key of a layout answer. The modifiers it names are held around
// it unless a modifier of the string is down: Shift alone for most answers; for a character
// on the AltGr level the AltGr key, with Shift when the layout also asks for it, because
// Shift alone would type another character.
void TypeKey(Platform& platform, std::uint16_t answer, bool modifier_held) {
  if (answer == kNoKey) return;
  const auto key = static_cast<std::uint8_t>(answer & 0xFF);
  const unsigned modifiers = answer >> 8;
  const std::uint8_t scan_code = platform.MapVirtualKey(key);

  struct Modifier {
    std::uint8_t key;
    std::uint8_t scan_code;
  };
  std::array<Modifier, 2> held{};
  std::size_t count = 0;
  if (modifiers != 0 && !modifier_held) {
    if ((modifiers & ~kLayoutShift) == kLayoutAltGr) {
      held[count++] = {kAltGrKeyCode, platform.MapVirtualKey(kAltGrKeyCode)};
      if ((modifiers & kLayoutShift) != 0) held[count++] = {kShiftKeyCode, kShiftScanCode};
    } else {
      held[count++] = {kShiftKeyCode, kShiftScanCode};
    }
  }
  for (std::size_t i = 0; i < count; ++i) SendKey(platform, held[i].key, held[i].scan_code, false);
  SendKey(platform, key, scan_code, false);
  SendKey(platform, key, scan_code, true);
  for (std::size_t i = count; i-- > 0;) SendKey(platform, held[i].key, held[i].scan_code, true);
}

}  // namespace

void DelayWithMessages(Platform& platform, int milliseconds) {
  const std::uint32_t start = platform.TickCount();
  const std::int64_t wanted = milliseconds;
  while (true) {
    platform.ProcessMessages();
    // Unsigned difference: correct also when the tick count wraps around during the wait.
    const std::int64_t elapsed = static_cast<std::uint32_t>(platform.TickCount() - start);
    if (elapsed >= wanted) return;
    platform.Sleep(
        static_cast<int>(std::min<std::int64_t>(wanted - elapsed, kWaitSliceMilliseconds)));
  }
}

WindowHandle FindWindowByClass(Platform& platform, std::string_view class_name) {
  if (class_name.empty() || class_name.size() > kMaxClassNameLength) return kNullWindow;
  return platform.FindWindowByClass(std::string(class_name));
}

void ActivateWindow(Platform& platform, WindowHandle window) {
  if (window == kNullWindow) return;
  if (platform.IsIconic(window)) {
    platform.RestoreWindow(window);
  } else {
    platform.BringWindowToTop(window);
  }
}

void SendKeyString(Platform& platform, std::string_view keys) {
  // True while a modifier pressed by the string is down, whichever it is.
  bool ModifierHeld = false;
  for (const char ch : keys) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= kFirstModifierByte) {
      const std::uint8_t key = ModifierKeyCodes[(byte - kFirstModifierByte) / 2];
      const bool release = (byte % 2) != 0;
      SendKey(platform, key, platform.MapVirtualKey(key), release);
      ModifierHeld = !release;
    } else {
      TypeKey(platform, KeyForByte(platform, byte), ModifierHeld);
    }
    platform.ProcessMessages();
  }
}

}  // namespace zelko
