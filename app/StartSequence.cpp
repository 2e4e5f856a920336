/*
 * Carries out the start steps that need no window. A named mutex and a close-request atom let
 * instances hand over: a new start clears a stale atom, and when the mutex is already taken it
 * signals the running instance, waits, and removes the atom again. The data folder comes first,
 * then its subfolders in order, then the default files that are missing.
 */
#include "app/StartSequence.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "app/MyTricks.h"
#include "uninstall/Uninstaller.h"

namespace zelko {

namespace {

constexpr int kHandOverWaits = 4;
constexpr int kHandOverWaitMs = 500;

// Paths are relative to the data folder; the ones under ZelkoData/ need that subfolder to exist.
const std::vector<std::string> kDefaultFiles = {
    "Zelko.chm",
    "Zelko.ini",  // the settings file, in the spelling the program writes
    "zelko.maildef.ini",
    "Zelko.cho",
    "ZelkoData/owncats.dat",
    "ZelkoData/pics.1share.def",
    "ZelkoData/pics.full.def",
    "ZelkoData/pics.fullenhanced.def",
};

const std::vector<std::string> kDataSubfolders = {
    "ZelkoData/",
    "ZelkoData/favorites/",
    "ZelkoData/owncats/",
};

}  // namespace

StartMode StartModeOf(std::string_view first_argument) {
  // Case counts here, unlike in IsStartSwitch: "/Uninstall" gives the normal start.
  if (first_argument == "/deleteitall") return StartMode::kCleanUp;
  if (first_argument == "uninstall" || first_argument == "/uninstall") return StartMode::kSurvey;
  return StartMode::kNormal;
}

bool IsStartSwitch(std::string_view first_argument, std::string_view lower_case_switch) {
  // Lengths must be equal, and only the argument is lower-cased, so the switch must be passed in
  // lower case. Example: "/MiniMe" matches "/minime", but "/minime2" does not.
  return std::ranges::equal(first_argument, lower_case_switch, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

void RunCleanUp(Platform& platform) {
  RemoveDataFolder(platform, kAppName);
  // With enable false, only the name is used; the command string plays no part in the removal.
  SetAutostart(platform, kAppName, platform.ProgramFile() + " /minime", false);
}

std::unique_ptr<MutexHold> TakeOverFromRunningInstance(Platform& platform) {
  if (platform.FindAtom(kCloseRequestAtom)) platform.DeleteAtom(kCloseRequestAtom);
  bool already_existed = false;
  std::unique_ptr<MutexHold> hold = platform.CreateMutex(kMutexName, already_existed);
  // A mutex that could not be made is treated like a taken one, so a start that cannot tell still
  // asks any other instance to close.
  if (!hold || already_existed) RequestCloseAndWait(platform);
  return hold;
}

void RequestCloseAndWait(Platform& platform) {
  SendCloseSignal(platform);
  // The full wait always runs; nothing checks whether the other instance has actually closed.
  for (int i = 0; i < kHandOverWaits; ++i) platform.Sleep(kHandOverWaitMs);
  if (platform.FindAtom(kCloseRequestAtom)) platform.DeleteAtom(kCloseRequestAtom);
}

void PrepareDataFolder(Platform& platform) {
  CreateDataFolder(platform, kAppName);
  const std::string data_folder = GetDataFolder(platform, kAppName);
  for (const std::string& subfolder : kDataSubfolders) {
    std::error_code error;
    // The order matters: favorites and owncats lie inside ZelkoData, so a failure on ZelkoData
    // stops the rest.
    if (!FolderExists(data_folder + subfolder) &&
        !std::filesystem::create_directory(data_folder + subfolder, error)) {
      break;
    }
  }
  // Runs even when a subfolder could not be made.
  MigrateDefaultFiles(platform, kAppName, kDefaultFiles);
}

}  // namespace zelko
