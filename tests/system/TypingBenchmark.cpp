// Typing throughput of the desktop backend: types a text into the test window through
// SendKeyString and reports characters per second, once for sending the keys and once until
// the window holds every character. Run it inside a session of its own:
//
//   tests/system/xsession.sh BUILD/tests/typing_benchmark [CHARACTERS [LAYOUT]]
//
// CHARACTERS defaults to 2000, LAYOUT (a setxkbmap layout) to "us".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mail/HandleTools.h"
#include "tests/system/TestWindowProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  const int characters = argc > 1 ? std::atoi(argv[1]) : 2000;
  const std::string layout = argc > 2 ? argv[2] : "us";
  if (characters <= 0 || std::system(("setxkbmap -layout '" + layout + "'").c_str()) != 0) {
    std::fprintf(stderr, "usage: %s [CHARACTERS [LAYOUT]] inside an X session\n", argv[0]);
    return 2;
  }
  const std::string sentence = "The quick brown fox jumps over the lazy dog, 0123456789! ";
  std::string text;
  while (text.size() < static_cast<std::size_t>(characters)) text += sentence;
  text.resize(static_cast<std::size_t>(characters));

  auto platform = zelko::CreateDesktopPlatform();
  zelko::test::TempFolder folder;
  zelko::test::TestWindowProcess window("ZelkoBenchmark", folder);
  const zelko::WindowHandle handle = window.WaitShown(*platform);
  if (handle == zelko::kNullWindow) {
    std::fprintf(stderr, "the test window did not appear\n");
    return 1;
  }
  zelko::ActivateWindow(*platform, handle);

  const auto start = Clock::now();
  zelko::SendKeyString(*platform, text);
  const auto sent = Clock::now();
  const std::string arrived = window.WaitForText(text, std::chrono::minutes(5));
  const auto done = Clock::now();
  if (arrived != text) {
    std::fprintf(stderr, "only %zu of %d characters arrived intact\n", arrived.size(), characters);
    return 1;
  }
  std::printf("layout %s, %d characters\n", layout.c_str(), characters);
  std::printf("sent:    %7.3f s  %8.0f characters/s\n", Seconds(sent - start),
              characters / Seconds(sent - start));
  std::printf("arrived: %7.3f s  %8.0f characters/s\n", Seconds(done - start),
              characters / Seconds(done - start));
  return 0;
}
