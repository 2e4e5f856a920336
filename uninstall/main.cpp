// The uninstaller program; see Uninstaller.h. It has no window, prints nothing and always ends
// with exit code 0, whatever failed on the way.

#include "platform/Platform.h"
#include "uninstall/Uninstaller.h"

int main(int argc, char* argv[]) {
  try {
    const auto platform = zelko::CreateDesktopPlatform();
    return zelko::RunUninstaller(*platform, argc > 1 ? argv[1] : "");
  } catch (...) {
    return 0;
  }
}
