// The mail-definition list: any file gives a sorted list of named definitions whose keystroke
// strings hold no token any more and can be typed.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "mail/HandleTools.h"
#include "mail/Maildefs.h"
#include "platform/fake/FakePlatform.h"

using namespace zelko;

namespace {

// The tokens a keystroke string may hold in the file; finding one after loading means it was not
// replaced.
constexpr std::string_view kTokens[] = {"|ALT|", "|EALT|", "|STRG|", "|ESTRG|", "|TAB|"};

bool HoldsToken(const std::string& keys) {
  return std::any_of(std::begin(kTokens), std::end(kTokens),
                     [&](std::string_view token) { return keys.find(token) != keys.npos; });
}

// Compares the names as unsigned bytes, whatever char's signedness, so a name starting with "\xC4"
// sorts after "Z".
bool ByteLess(const MailDef& a, const MailDef& b) {
  return std::lexicographical_compare(
      a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::ScratchFolder() + "zelko.maildef.ini";
  fuzz::PutFile(path, fuzz::Bytes(data, size));
  MailDefs defs;
  defs.LoadMailDefs(path);
  fuzz::Check(defs.MailDefList.size() <= 501, "at most the sections 0 to 500");
  fuzz::Check(std::is_sorted(defs.MailDefList.begin(), defs.MailDefList.end(), ByteLess),
              "the list is sorted by bytes");
  FakePlatform platform;
  for (const MailDef& def : defs.MailDefList) {
    fuzz::Check(!def.Name.empty(), "every definition has a name");
    fuzz::Check(!HoldsToken(def.InsertKeys) && !HoldsToken(def.ToHtmlKeys),
                "every token was replaced by its byte");
    // Typing only has to finish without a failed check; the key events are not inspected here.
    SendKeyString(platform, def.ToHtmlKeys);
    SendKeyString(platform, def.InsertKeys);
  }
  return 0;
}
