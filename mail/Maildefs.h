#pragma once
// The mail-definition list: one ini section per mail program ("0" to "500") and a header
// section "Zelko" telling the list's version and whether this program may use it.

#include <string>
#include <vector>

#include "mail/u_Maildef.h"

namespace zelko {

// The list's file in the data folder.
inline constexpr char kMailDefsFileName[] = "zelko.maildef.ini";

// Replaces the tokens a text line cannot hold by their keystroke bytes, each token everywhere
// and case-sensitive, in this order: "|ALT|" 254 (Alt down), "|EALT|" 255 (Alt up), "|STRG|"
// 252 (Ctrl down), "|ESTRG|" 253 (Ctrl up), "|TAB|" 9 (Tab). Other bytes stay as they are.
void ReplaceKeyTokens(std::string& keys);

class MailDefs {
 public:
  // Sorted by Name, byte by byte ("Z" before "a"); a position here is the position the
  // settings store as the chosen definition.
  std::vector<MailDef> MailDefList;
  std::string MailDefsVersion = "0";
  bool MailDefsValid = false;

  // Replaces the list by the file's named sections, sorted. A missing file leaves the list
  // empty and the version and validity as they were; an unreadable one reads as empty.
  void LoadMailDefs(const std::string& path);
};

}  // namespace zelko
