#include "uninstall/Uninstaller.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/MyTricks.h"
#include "app/StartSequence.h"
#include "uninstall/ProgramFolderContent.h"
#include "uninstall/SelfRemoval.h"

namespace zelko {

int RunUninstaller(Platform& platform, std::string_view first_argument) {
  SendCloseSignal(platform);
  // A closing Zelko saves its settings, and may write its autostart entry once more, within
  // this time; the removal comes after it.
  for (int i = 0; i < 4; ++i) platform.Sleep(500);
  if (first_argument == kRemoveEverythingSwitch) UninstallAll(platform);
  return 0;
}

void SendCloseSignal(Platform& platform) {
  platform.AddAtom(kCloseRequestAtom);
  platform.BroadcastNullMessage(kCloseRequestAtom);
}

void UninstallAll(Platform& platform) {
  const std::string folder = ProgramFolder(platform);
  if (!IsProgramFolder(folder)) return;

  SetAutostart(platform, kAppName, "", false);

  std::error_code ignored;
  for (const std::string& name : ListFiles(platform, folder, "*.*")) {
    std::filesystem::remove(folder + name, ignored);
  }
  // Hidden folders are left to the tree deletion below.
  for (const std::string& name : ListSubfolders(folder)) DeleteFolderTree(platform, folder + name);

  // Nothing may hold the folder as its current folder while it is removed.
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove(folder, ignored);
  DeleteFolderTree(platform, folder);
  DeleteSelf(platform);
}

}  // namespace zelko
