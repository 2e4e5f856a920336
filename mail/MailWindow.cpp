#include "mail/MailWindow.h"

#include "mail/HandleTools.h"

namespace zelko {

WindowHandle FindMailWindow(Platform& platform, const MailDef& mail) {
  // The class lookup also refuses the empty and overlong names; no match there, none at all.
  const WindowHandle by_class = FindWindowByClass(platform, mail.WindowClass);
  if (by_class == kNullWindow || mail.WindowRole.empty()) return by_class;
  return platform.FindWindowByClassAndRole(mail.WindowClass, mail.WindowRole);
}

}  // namespace zelko
