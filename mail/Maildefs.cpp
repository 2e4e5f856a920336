/*
 * Reads the mail-definition list from its ini file into a MailDefs object. The header section's
 * version and validity flag are read first. Then each numbered section with a name becomes one
 * MailDef, whose two keystroke fields have their text tokens turned into keystroke bytes by
 * ReplaceKeyTokens. Finally the list is ordered by name.
 */
#include "mail/Maildefs.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <utility>

#include "settings/IniFile.h"

namespace zelko {

namespace {

constexpr char kHeaderSection[] = "Zelko";
// Sections are probed by number from 0 through this value inclusive, so gaps in the numbering are
// skipped and higher sections are never read.
constexpr int kLastSection = 500;

// Applied one after the other in this order, which matters where tokens share a '|':
// "|STRG|TAB|" is Ctrl down followed by the letters "TAB|".
constexpr std::array<std::pair<std::string_view, char>, 5> kKeyTokens{{
    {"|ALT|", '\xFE'},
    {"|EALT|", '\xFF'},
    {"|STRG|", '\xFC'},
    {"|ESTRG|", '\xFD'},
    {"|TAB|", '\x09'},
}};

// Names compare as unsigned bytes, so Windows-1252 characters above 127 sort after ASCII rather
// than before it as signed char would give.
bool NameBefore(const MailDef& a, const MailDef& b) {
  const auto byte_less = [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  };
  return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                      byte_less);
}

}  // namespace

void ReplaceKeyTokens(std::string& keys) {
  for (const auto& [token, byte] : kKeyTokens) {
    // The search resumes one past the inserted byte; e.g. "a|ALT||ALT|b" first becomes "a", 254,
    // "|ALT|b" and then "a", 254, 254, "b".
    for (auto at = keys.find(token); at != std::string::npos; at = keys.find(token, at + 1)) {
      keys.replace(at, token.size(), 1, byte);
    }
  }
}

void MailDefs::LoadMailDefs(const std::string& path) {
  MailDefList.clear();
  std::error_code ignored;
  // A missing file returns here with the list already cleared but version and validity untouched;
  // the error code keeps the check from throwing.
  if (!std::filesystem::is_regular_file(path, ignored)) return;
  const IniFile file = IniFile::Load(path);
  MailDefsVersion = file.ReadString(kHeaderSection, "maildef_version", "0");
  MailDefsValid = file.ReadBool(kHeaderSection, "valid_for_Version_1", false);

  for (int n = 0; n <= kLastSection; ++n) {
    const std::string section = std::to_string(n);
    MailDef def{
        file.ReadString(section, "name", ""),        file.ReadString(section, "language", ""),
        file.ReadString(section, "windowclass", ""), file.ReadString(section, "insert", ""),
        file.ReadString(section, "tohtmlkeys", ""),  file.ReadString(section, "windowrole", "")};
    // Absent sections read as an empty name and are dropped like named-less ones.
    if (def.Name.empty()) continue;
    ReplaceKeyTokens(def.InsertKeys);
    ReplaceKeyTokens(def.ToHtmlKeys);
    MailDefList.push_back(std::move(def));
  }
  // stable_sort keeps definitions with equal names in section-number order.
  std::stable_sort(MailDefList.begin(), MailDefList.end(), NameBefore);
}

}  // namespace zelko
