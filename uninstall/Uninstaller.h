#pragma once
// The uninstaller: asks a running Zelko to close and, when told to, removes the autostart entry
// and the program folder it lies in, its own file included. It shows and prints nothing.

#include <string_view>

#include "platform/Platform.h"

namespace zelko {

// The first argument that starts the removal; compared with case.
inline constexpr std::string_view kRemoveEverythingSwitch = "/deleteitall";

// The whole run for the first command-line argument (empty when there is none): the close
// signal, a wait of 2 seconds, and with exactly "/deleteitall" UninstallAll. Returns the
// process's exit code, which is always 0.
int RunUninstaller(Platform& platform, std::string_view first_argument);

// Asks a running Zelko to close: adds the close request atom, which stays for Zelko (or its
// next start) to delete, and broadcasts the null message with it.
void SendCloseSignal(Platform& platform);

// Removes the autostart entry and everything in the folder of the running program, then the
// program's own file and the folder itself. Every step runs even when an earlier one failed,
// and nothing is reported. Links are removed, never followed. When the folder is no Zelko
// program folder (IsProgramFolder), nothing at all is removed.
void UninstallAll(Platform& platform);

}  // namespace zelko
