// The autostart entry and opening things with the user's programs.
#include <sys/stat.h>

#include <exception>

#include "app/MyTricks.h"

namespace zelko {

bool AutostartExists(Platform& platform, const std::string& name) {
  const auto command = platform.ReadAutostart(name);
  return command && command->size() > 2;
}

void SetAutostart(Platform& platform, const std::string& name, const std::string& command,
                  bool enable) {
  try {
    if (enable) {
      platform.WriteAutostart(name, command);
    } else {
      platform.RemoveAutostart(name);
    }
  } catch (const std::exception&) {
    // Autostart is a convenience; the program runs the same without it.
  }
}

void ShellOpenFile(Platform& platform, const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ShellOpen(platform, path);
}

void ShellOpen(Platform& platform, const std::string& target) {
  try {
    platform.ShellOpen(target);
  } catch (const std::exception&) {
    // Nothing to open it with: the user sees that nothing opened.
  }
}

}  // namespace zelko
