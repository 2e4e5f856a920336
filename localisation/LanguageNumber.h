#pragma once
// The number of the chosen language, kept in the settings file (section "Zelko", key
// "language"). The other keys of that file belong to the settings unit and stay untouched.

#include "platform/Platform.h"

namespace zelko {

// The stored number from the data folder's settings file, else the program folder's; 0 when
// neither exists or the value is missing or no whole number.
int ReadLanguageNumber(Platform& platform);

// Stores the number in the data folder's settings file, keeping every other line of it, and
// only when that file exists. The file is replaced as a whole or not at all. False when
// nothing was written.
bool WriteLanguageNumber(Platform& platform, int number);

}  // namespace zelko
