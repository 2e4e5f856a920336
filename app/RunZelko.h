#pragma once
// The main program from its start to its end: the mode of the first command-line argument,
// the hand-over from a running instance, the data folder, the translation table, the windows
// and the message loop.

#include "platform/Platform.h"

namespace zelko {

// Returns the process's exit code.
int RunZelko(int argc, char** argv, Platform& platform);

}  // namespace zelko
