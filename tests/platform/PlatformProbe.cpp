// A second program for the tests of the desktop backend: it looks at the mutex, the atoms and
// the hot key from another process and reports on its standard output.
//
//   zelko_platform_probe mutex NAME   "existed=0|1", then holds the mutex until stdin closes
//   zelko_platform_probe atom NAME    "found=0|1"
//   zelko_platform_probe addatom NAME adds the atom, "added"
//   zelko_platform_probe hotkey       grabs Ctrl+Alt+S: "registered=0|1"; when grabbed, says
//                                     "hotkey=7" at every press until stdin closes

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Platform.h"

namespace {

constexpr int kHotKeyId = 7;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Waits on the platform's event descriptor, as the program's event loop does.
int ReportHotKeys(zelko::Platform& platform) {
  platform.SetHotKeyHandler([](int id) { Say("hotkey=" + std::to_string(id)); });
  while (true) {
    pollfd fds[2] = {{platform.EventFileDescriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return 1;
    if (fds[0].revents != 0) platform.DispatchEvents();
    if (fds[1].revents != 0) return 0;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  auto platform = zelko::CreateDesktopPlatform();
  const std::string command = argc > 1 ? argv[1] : "";
  const std::string name = argc > 2 ? argv[2] : "";
  if (command == "mutex") {
    bool existed = false;
    const auto hold = platform->CreateMutex(name, existed);
    if (!hold) return 1;
    Say(std::string("existed=") + (existed ? "1" : "0"));
    char ignored;
    while (::read(STDIN_FILENO, &ignored, 1) > 0) {
    }
    return 0;
  }
  if (command == "atom") {
    Say(std::string("found=") + (platform->FindAtom(name) ? "1" : "0"));
    return 0;
  }
  if (command == "addatom") {
    platform->AddAtom(name);
    Say("added");
    return 0;
  }
  if (command == "hotkey") {
    const bool registered =
        platform->RegisterHotKey(kHotKeyId, zelko::kHotKeyControl | zelko::kHotKeyAlt, 'S');
    Say(std::string("registered=") + (registered ? "1" : "0"));
    return registered ? ReportHotKeys(*platform) : 0;
  }
  std::fprintf(stderr, "usage: %s mutex|atom|addatom NAME | hotkey\n", argv[0]);
  return 2;
}
