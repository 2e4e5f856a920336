#include "platform/x11/X11Keyboard.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/x11/Clock.h"
#include "platform/x11/KeySymbols.h"

namespace zelko::x11 {

namespace {

constexpr std::uint16_t kNoKey = 0xFFFF;
// Windows types DEL as Ctrl + Backspace.
constexpr std::uint16_t kDeleteCharacterKey = 0x0208;
constexpr std::uint16_t kLayoutShift = 0x100;
constexpr std::uint16_t kLayoutAltGr = 0x600;

// A spare key keeps its character this long after its last use, so that the program that
// received it has fetched the changed mapping before it changes again.
constexpr std::uint64_t kSpareSettleMs = 250;
constexpr std::size_t kMaxSpares = 8;
// How long typing waits for modifiers held by someone else to be let go.
constexpr std::uint64_t kForeignModifierWaitMs = 300;
constexpr int kPollMs = 10;

// Codes for keys that are not letters, digits or space. They lie outside every range that a
// keystroke string sends directly (control bytes, F1..F12, navigation keys, modifiers).
constexpr std::uint8_t kFirstFreeCode = 0x80;
constexpr std::uint8_t kLastFreeCode = 0xFE;
bool IsFreeCode(unsigned code) {
  return code >= kFirstFreeCode && code <= kLastFreeCode && !(code >= 0xA0 && code <= 0xA5);
}

}  // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::Create(XConnection& connection) {
  Display* display = connection.display();
  int opcode = 0, event_base = 0, error_base = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &event_base, &error_base, &major, &minor)) {
    return nullptr;
  }
  int test_event = 0, test_error = 0, test_major = 0, test_minor = 0;
  if (!XTestQueryExtension(display, &test_event, &test_error, &test_major, &test_minor)) {
    return nullptr;
  }
  constexpr unsigned kMapChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(display, XkbUseCoreKbd, kMapChanges, kMapChanges);
  XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                        XkbGroupStateMask);
  std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard(connection, event_base));
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) keyboard->group_ = state.group;
  return keyboard;
}

X11Keyboard::X11Keyboard(XConnection& connection, int xkb_event_base)
    : x_(connection), xkb_event_base_(xkb_event_base) {}

X11Keyboard::~X11Keyboard() {
  if (x_.Broken()) return;
  // Keys a string left down would stay down in the session after the program is gone.
  for (const KeyCode keycode : std::set<KeyCode>(pressed_)) FakeKey(keycode, false);
  ClearSettledSpares(true);
  XSync(x_.display(), False);
}

const KeyboardMap* X11Keyboard::Map() {
  Display* display = x_.display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      map_.reset();
    } else if (event.type == xkb_event_base_) {
      const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
      if (xkb.any.xkb_type == XkbStateNotify) {
        group_ = xkb.state.group;
      }
      map_.reset();
    }
  }
  if (!map_) {
    map_ = KeyboardMap::Fetch(display, group_);
    // Letters and digits may have moved to other keys; free codes stay with their keys.
    for (unsigned code = 0; code < given_.size(); ++code) {
      if (!IsFreeCode(code)) given_[code] = 0;
    }
    // A new layout replaces the keys that were lent for a moment.
    std::erase_if(spares_, [this](const Spare& spare) {
      return !map_ || map_->SymAt(spare.keycode, 0) != spare.keysym;
    });
  }
  return map_ ? &*map_ : nullptr;
}

std::uint16_t X11Keyboard::VkKeyScan(unsigned char ch) {
  if (ch == 0x7F) return kDeleteCharacterKey;
  if (ch < 0x20) return VirtualKeyKeysym(ch) != NoSymbol ? ch : kNoKey;
  const std::vector<KeySym> keysyms = CharacterKeysyms(ch);
  if (keysyms.empty()) return kNoKey;
  ClearSettledSpares(false);
  const KeyboardMap* map = Map();
  if (map == nullptr) return kNoKey;

  std::uint16_t modifiers = 0;
  KeyCode keycode = 0;
  if (const auto position = map->Find(keysyms)) {
    keycode = position->keycode;
    if ((position->modifiers & ShiftMask) != 0) modifiers |= kLayoutShift;
    if ((position->modifiers & map->ThirdLevelModifier()) != 0) modifiers |= kLayoutAltGr;
  } else if (const auto spare = LendSpare(keysyms.front())) {
    keycode = *spare;
  } else {
    return kNoKey;
  }
  const std::uint8_t virtual_key = VirtualKeyOf(keycode);
  given_[virtual_key] = keycode;
  return static_cast<std::uint16_t>(modifiers | virtual_key);
}

std::uint8_t X11Keyboard::MapVirtualKey(std::uint8_t virtual_key) {
  // X keycodes are the kernel's key numbers plus 8, and those are the PC scan codes of the
  // main keys.
  constexpr int kKeycodeOffset = 8;
  const KeyCode keycode = KeycodeOf(virtual_key);
  return keycode >= kKeycodeOffset ? static_cast<std::uint8_t>(keycode - kKeycodeOffset) : 0;
}

void X11Keyboard::KeyEvent(std::uint8_t virtual_key, bool release) {
  const KeyCode keycode = KeycodeOf(virtual_key);
  if (keycode == 0) return;
  if (!release && !IsModifier(keycode)) SettleForeignModifiers();
  FakeKey(keycode, !release);
}

bool X11Keyboard::IsModifier(KeyCode keycode) const {
  return map_->ModifiersOf(keycode) != 0 || IsModifierKey(map_->SymAt(keycode, 0));
}

KeyCode X11Keyboard::KeycodeOf(std::uint8_t virtual_key) {
  const KeyboardMap* map = Map();
  if (map == nullptr) return 0;
  if (given_[virtual_key] != 0) return given_[virtual_key];
  const KeySym keysym = VirtualKeyKeysym(virtual_key);
  if (keysym == NoSymbol) return 0;
  const auto position = map->Find({keysym});
  return position ? position->keycode : 0;
}

std::uint8_t X11Keyboard::VirtualKeyOf(KeyCode keycode) {
  for (int level = 0; level < 2; ++level) {
    if (const std::uint8_t code = VirtualKeyOfKeysym(map_->SymAt(keycode, level))) return code;
  }
  if (const auto it = free_code_of_key_.find(keycode); it != free_code_of_key_.end()) {
    return it->second;
  }
  unsigned code = kFirstFreeCode;
  while (code <= kLastFreeCode && (!IsFreeCode(code) || given_[code] != 0)) ++code;
  if (code > kLastFreeCode) {
    // Every free code is taken: start over; the codes given out so far lose their keys.
    for (const auto& [key, given_code] : free_code_of_key_) given_[given_code] = 0;
    free_code_of_key_.clear();
    code = kFirstFreeCode;
  }
  free_code_of_key_[keycode] = static_cast<std::uint8_t>(code);
  return static_cast<std::uint8_t>(code);
}

std::optional<KeyCode> X11Keyboard::LendSpare(KeySym keysym) {
  if (map_ == std::nullopt) return std::nullopt;
  if (spares_.empty()) {
    for (const KeyCode keycode : map_->SpareKeycodes()) {
      if (spares_.size() == kMaxSpares) break;
      spares_.push_back(Spare{keycode});
    }
  }
  Spare* chosen = nullptr;
  for (Spare& spare : spares_) {
    if (spare.down) continue;
    if (chosen == nullptr || (chosen->keysym != NoSymbol && spare.keysym == NoSymbol) ||
        (chosen->keysym != NoSymbol && spare.last_use_ms < chosen->last_use_ms)) {
      chosen = &spare;
    }
  }
  if (chosen == nullptr) return std::nullopt;
  if (chosen->keysym != NoSymbol) {
    const std::uint64_t since = MonotonicMilliseconds() - chosen->last_use_ms;
    if (since < kSpareSettleMs)
      SleepMilliseconds(static_cast<std::int64_t>(kSpareSettleMs - since));
  }
  SetSpareSymbol(*chosen, keysym);
  chosen->last_use_ms = MonotonicMilliseconds();
  const KeyCode keycode = chosen->keycode;
  if (Map() == nullptr) return std::nullopt;
  return keycode;
}

void X11Keyboard::ClearSettledSpares(bool wait) {
  for (Spare& spare : spares_) {
    if (spare.keysym == NoSymbol || spare.down) continue;
    const std::uint64_t since = MonotonicMilliseconds() - spare.last_use_ms;
    if (since < kSpareSettleMs) {
      if (!wait) continue;
      SleepMilliseconds(static_cast<std::int64_t>(kSpareSettleMs - since));
    }
    SetSpareSymbol(spare, NoSymbol);
  }
}

void X11Keyboard::SetSpareSymbol(Spare& spare, KeySym keysym) {
  KeySym symbols[] = {keysym, keysym};
  ErrorTrap trap(x_.display());
  XChangeKeyboardMapping(x_.display(), spare.keycode, 2, symbols, 1);
  spare.keysym = keysym;
  // Our own mapping is stale from here on: fetch it again before the next lookup.
  map_.reset();
}

void X11Keyboard::SettleForeignModifiers() {
  // Modifier keys held down by someone else (the user's hand, another program) would change
  // the typed keys. Wait a moment for them to be let go; release the ones still down without
  // ever pressing them again, so that nothing stays stuck.
  const auto held_elsewhere = [this] {
    char keys[32] = {};
    XQueryKeymap(x_.display(), keys);
    std::set<KeyCode> held;
    for (int keycode = 8; keycode < 256; ++keycode) {
      const auto code = static_cast<KeyCode>(keycode);
      if ((keys[keycode / 8] & (1 << (keycode % 8))) == 0 || pressed_.count(code) != 0) continue;
      if (IsModifier(code)) held.insert(code);
    }
    std::erase_if(given_up_, [&](KeyCode code) { return held.count(code) == 0; });
    std::erase_if(held, [this](KeyCode code) { return given_up_.count(code) != 0; });
    return held;
  };
  std::set<KeyCode> held = held_elsewhere();
  const std::uint64_t deadline = MonotonicMilliseconds() + kForeignModifierWaitMs;
  while (!held.empty() && MonotonicMilliseconds() < deadline) {
    SleepMilliseconds(kPollMs);
    held = held_elsewhere();
  }
  for (const KeyCode keycode : held) {
    XTestFakeKeyEvent(x_.display(), keycode, False, CurrentTime);
    given_up_.insert(keycode);
  }
}

void X11Keyboard::FakeKey(KeyCode keycode, bool press) {
  XTestFakeKeyEvent(x_.display(), keycode, press ? True : False, CurrentTime);
  XFlush(x_.display());
  if (press) {
    pressed_.insert(keycode);
  } else {
    pressed_.erase(keycode);
  }
  for (Spare& spare : spares_) {
    if (spare.keycode != keycode) continue;
    spare.down = press;
    spare.last_use_ms = MonotonicMilliseconds();
  }
}

}  // namespace zelko::x11
