// Keystroke strings: the first input byte picks the keyboard layout, the rest is typed, first
// as it stands and then with its tokens replaced. Every key the typing presses for itself is
// released again; only the modifiers the string presses without releasing stay down.

#include <cstddef>
#include <cstdint>
#include <map>

#include "fuzz/FuzzSupport.h"
#include "mail/HandleTools.h"
#include "mail/Maildefs.h"
#include "platform/fake/FakePlatform.h"

using namespace zelko;

namespace {

void TypeAndCheck(FakeLayout layout, const std::string& keys) {
  FakePlatform platform;
  platform.SetLayout(layout);
  SendKeyString(platform, keys);
  fuzz::Check(platform.messages_processed == static_cast<int>(keys.size()),
              "the message loop runs once per byte");

  // Presses minus releases per key: what the string leaves down.
  std::map<std::uint8_t, int> expected;
  for (const char c : keys) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kFirstModifierByte) {
      expected[ModifierKeyCodes[(byte - kFirstModifierByte) / 2]] += byte % 2 == 0 ? 1 : -1;
    }
  }
  std::map<std::uint8_t, int> net;
  for (const KeyEventRecord& event : platform.key_events) {
    net[event.virtual_key] += event.key_up ? -1 : 1;
  }
  std::erase_if(net, [](const auto& entry) { return entry.second == 0; });
  std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
  fuzz::Check(net == expected, "only the string's own modifiers stay pressed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FakeLayout layout = data[0] % 2 == 0 ? FakeLayout::kUnitedStates : FakeLayout::kGerman;
  std::string keys(fuzz::Bytes(data + 1, size - 1));
  TypeAndCheck(layout, keys);
  ReplaceKeyTokens(keys);
  TypeAndCheck(layout, keys);
  return 0;
}
