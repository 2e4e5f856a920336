#include "platform/x11/KeyboardMap.h"

#include <X11/keysym.h>

#include <algorithm>
#include <bit>

namespace zelko::x11 {

namespace {

constexpr unsigned kMapParts = XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask;

}  // namespace

std::optional<KeyboardMap> KeyboardMap::Fetch(Display* display, int group) {
  XkbDescPtr desc = XkbGetMap(display, kMapParts, XkbUseCoreKbd);
  if (desc == nullptr || desc->map == nullptr) {
    if (desc != nullptr) XkbFreeKeyboard(desc, 0, True);
    return std::nullopt;
  }
  return KeyboardMap(desc, group);
}

KeyboardMap::KeyboardMap(XkbDescPtr desc, int group) : desc_(desc), group_(group) {
  for (int keycode = desc_->min_key_code; keycode <= desc_->max_key_code; ++keycode) {
    const auto code = static_cast<KeyCode>(keycode);
    if (XkbKeyNumGroups(desc_.get(), code) > 0 && SymAt(code, 0) == XK_ISO_Level3_Shift &&
        ModifiersOf(code) != 0) {
      third_level_ = ModifiersOf(code);
      break;
    }
  }
}

int KeyboardMap::EffectiveGroup(KeyCode keycode) const {
  const int groups = XkbKeyNumGroups(desc_.get(), keycode);
  if (group_ < groups) return group_;
  const unsigned info = XkbKeyGroupInfo(desc_.get(), keycode);
  switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
      return groups - 1;
    case XkbRedirectIntoRange: {
      const int target = XkbOutOfRangeGroupNumber(info);
      return target < groups ? target : 0;
    }
    default:
      return group_ % groups;
  }
}

KeySym KeyboardMap::SymAt(KeyCode keycode, int level) const {
  if (XkbKeyNumGroups(desc_.get(), keycode) == 0) return NoSymbol;
  const int group = EffectiveGroup(keycode);
  if (level >= XkbKeyGroupWidth(desc_.get(), keycode, group)) return NoSymbol;
  return XkbKeySymEntry(desc_.get(), keycode, level, group);
}

unsigned KeyboardMap::ModifiersOf(KeyCode keycode) const {
  return desc_->map->modmap != nullptr ? desc_->map->modmap[keycode] : 0;
}

// The modifiers that select the level, if Shift and the third-level modifier can.
std::optional<unsigned> KeyboardMap::LevelModifiers(KeyCode keycode, int level) const {
  if (level == 0) return 0u;
  const unsigned usable = ShiftMask | third_level_;
  const XkbKeyTypePtr type = XkbKeyKeyType(desc_.get(), keycode, EffectiveGroup(keycode));
  std::optional<unsigned> best;
  for (int i = 0; i < type->map_count; ++i) {
    const XkbKTMapEntryRec& entry = type->map[i];
    const unsigned mask = entry.mods.mask;
    if (!entry.active || entry.level != level || mask == 0 || (mask & ~usable) != 0) continue;
    if (!best || std::popcount(mask) < std::popcount(*best)) best = mask;
  }
  return best;
}

std::optional<KeyPosition> KeyboardMap::Find(const std::vector<KeySym>& keysyms) const {
  // Fewer modifiers first; Shift alone before the third level.
  const auto rank = [this](unsigned mods) {
    return ((mods & third_level_) != 0 ? 2 : 0) + ((mods & ShiftMask) != 0 ? 1 : 0);
  };
  std::optional<KeyPosition> best;
  for (int keycode = desc_->min_key_code; keycode <= desc_->max_key_code; ++keycode) {
    const auto code = static_cast<KeyCode>(keycode);
    if (XkbKeyNumGroups(desc_.get(), code) == 0) continue;
    const int width = XkbKeyGroupWidth(desc_.get(), code, EffectiveGroup(code));
    for (int level = 0; level < width; ++level) {
      if (std::find(keysyms.begin(), keysyms.end(), SymAt(code, level)) == keysyms.end()) {
        continue;
      }
      const auto mods = LevelModifiers(code, level);
      if (mods && (!best || rank(*mods) < rank(best->modifiers))) best = KeyPosition{code, *mods};
    }
  }
  return best;
}

std::vector<KeyCode> KeyboardMap::SpareKeycodes() const {
  std::vector<KeyCode> spare;
  for (int keycode = desc_->max_key_code; keycode >= desc_->min_key_code; --keycode) {
    const auto code = static_cast<KeyCode>(keycode);
    const int count = XkbKeyNumSyms(desc_.get(), code);
    const KeySym* syms = XkbKeySymsPtr(desc_.get(), code);
    if (ModifiersOf(code) == 0 &&
        std::all_of(syms, syms + count, [](KeySym s) { return s == NoSymbol; })) {
      spare.push_back(code);
    }
  }
  return spare;
}

}  // namespace zelko::x11
