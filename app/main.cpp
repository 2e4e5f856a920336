// Zelko: the tray tool that puts pictures into the e-mail being written.

#include <memory>

#include "app/RunZelko.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
  const std::unique_ptr<zelko::Platform> platform = zelko::CreateDesktopPlatform();
  return zelko::RunZelko(argc, argv, *platform);
}
