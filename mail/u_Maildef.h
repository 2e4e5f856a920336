#pragma once
// One mail-program definition as read from the mail-definition list. All fields are bytes of
// the file (Windows-1252); the two key fields hold keystroke strings with their tokens replaced.

#include <string>

namespace zelko {

struct MailDef {
  std::string Name;         // display name; never empty in a loaded list
  std::string Language;     // language of the mail program's edition
  std::string WindowClass;  // class of its message-writing window
  std::string InsertKeys;   // typed second: pastes the picture
  std::string ToHtmlKeys;   // typed first: switches the message to HTML
  // Where every window of the program has the same class: the start of the message-writing
  // window's role (WM_WINDOW_ROLE). Empty: the class alone decides.
  std::string WindowRole;

  bool operator==(const MailDef&) const = default;
};

}  // namespace zelko
