#pragma once
// The message-writing window of a mail program, as its definition describes it.

#include "mail/u_Maildef.h"
#include "platform/Platform.h"

namespace zelko {

// The top-level window of the definition's class. With a role, only windows whose role starts
// with it count, and of several the one active most recently; without one, the first window
// of the class. The null handle when none matches.
WindowHandle FindMailWindow(Platform& platform, const MailDef& mail);

}  // namespace zelko
