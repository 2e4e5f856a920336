#pragma once
// The steps of the main program's start that need no window: which mode the first
// command-line argument asks for, the clean-up mode, the hand-over from a running instance
// and the preparation of the per-user data folder.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace zelko {

inline constexpr char kAppName[] = "Zelko";
inline constexpr char kMutexName[] = "ZelkoMutex";
inline constexpr char kCloseRequestAtom[] = "Zelko_CloseYourself";

enum class StartMode {
  kCleanUp,  // "/deleteitall", exactly
  kSurvey,   // "uninstall" or "/uninstall", exactly
  kNormal,   // anything else, or no argument
};

StartMode StartModeOf(std::string_view first_argument);

// True when the argument, lower-cased, is the switch ("/firststart", "/minime").
bool IsStartSwitch(std::string_view first_argument, std::string_view lower_case_switch);

// The clean-up mode: removes the data folder and the autostart entry; reports nothing.
void RunCleanUp(Platform& platform);

// Makes sure this is the only running instance: removes a close request left over from an
// earlier run, takes the mutex and, when another instance holds it (or it cannot be had),
// asks that instance to close and gives it 2 seconds. The new start always goes on; the
// returned hold (empty when the mutex could not be made) keeps the mutex until it goes.
std::unique_ptr<MutexHold> TakeOverFromRunningInstance(Platform& platform);

// The close request as a new start sends it: the atom, the broadcast, four waits of 500 ms,
// and the atom removed again.
void RequestCloseAndWait(Platform& platform);

// Creates the data folder with "ZelkoData/", "ZelkoData/favorites/" and "ZelkoData/owncats/"
// (stopping at the first that fails) and copies the missing default files into it.
void PrepareDataFolder(Platform& platform);

}  // namespace zelko
