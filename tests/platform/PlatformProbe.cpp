// A second program for the tests of the desktop backend: it looks at the mutex, the atoms and
// the hot key from another process and reports on its standard output.
//
//   zelko_platform_probe mutex NAME   "existed=0|1", then holds the mutex until stdin closes
//   zelko_platform_probe atom NAME    "found=0|1"
//   zelko_platform_probe addatom NAME adds the atom, "added"
//   zelko_platform_probe hotkey       grabs Ctrl+Alt+S: "registered=0|1"; when grabbed, waits
//                                     up to 30 s for it: "hotkey=7" (exit 0) or exit 1

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace {

constexpr int kHotKeyId = 7;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int WaitForHotKey(zelko::Platform& platform) {
  bool pressed = false;
  platform.SetHotKeyHandler([&](int id) {
    Say("hotkey=" + std::to_string(id));
    pressed = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!pressed && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{platform.EventFileDescriptor(), POLLIN, 0};
    ::poll(&fd, 1, 100);
    platform.DispatchEvents();
  }
  return pressed ? 0 : 1;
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
    return registered ? WaitForHotKey(*platform) : 0;
  }
  std::fprintf(stderr, "usage: %s mutex|atom|addatom NAME | hotkey\n", argv[0]);
  return 2;
}
