#pragma once
// The closing questions of the main window: a plain question box with the program's name as
// caption and the answers of the active language.

#include <QString>

#include "app/AppContext.h"

namespace zelko {

// Yes and No; true for Yes. Closing the box keeps the preset answer.
bool AskCloseQuestion(AppContext& app, const QString& question, bool preset_yes);

// Yes, No and "send to the taskbar", which hides the main window; true for Yes. Closing the box
// keeps the preset answer.
bool AskCloseOrHide(AppContext& app, const QString& question, bool preset_yes);

}  // namespace zelko
