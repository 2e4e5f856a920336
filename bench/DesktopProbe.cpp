// zelko_desktop_probe: times what a user waits for on an X display, from an action to what the
// screen (or a file) shows once it is done. It polls the X server directly, about every
// millisecond, so a measurement costs no process start per look.
//
//   zelko_desktop_probe ACTION CONDITION... [--timeout SECONDS]
//
// ACTION, where the clock starts:
//   --since MICROSECONDS     a moment taken before (the shell's $EPOCHREALTIME without the dot)
//   --key COMBINATION        presses and releases the keys now, e.g. ctrl+alt+s
//   --click X Y              moves the pointer there and clicks the left button now
// CONDITION, all of which must hold at once:
//   --tray NAME              a mapped window of WM_CLASS NAME (instance or class) is embedded
//                            in a window of class "trayer"
//   --window NAME            a mapped window of WM_CLASS NAME exists (top-level or embedded)
//   --pixel X Y RRGGBB       the screen shows that colour there (each channel within 24 of
//                            it: pages pass pictures through colour management)
//   --pixel-not X Y RRGGBB   the screen shows a clearly other colour there
//   --count FILE TEXT N      the file holds the text at least N times
// Prints the milliseconds from the action until the conditions held; exits 1 on the timeout.
//
//   zelko_desktop_probe --colour X Y      prints the colour the screen shows there

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::system_clock;

struct Condition {
  enum class Kind { kTray, kWindow, kPixel, kPixelNot, kCount } kind = Kind::kTray;
  std::string name;  // tray: class name; count: file
  std::string text;  // count: the text looked for
  int x = 0, y = 0;
  unsigned long colour = 0;  // 0xRRGGBB
  long count = 0;
};

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Windows come and go while the probe looks at them: errors about vanished ones are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<Window> children;
  if (XQueryTree(display, window, &root, &parent, &list, &count) != 0 && list != nullptr) {
    children.assign(list, list + count);
  }
  if (list != nullptr) XFree(list);
  return children;
}

bool HasClass(Display* display, Window window, const std::string& name) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  const bool match = (hint.res_name != nullptr && name == hint.res_name) ||
                     (hint.res_class != nullptr && name == hint.res_class);
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return match;
}

bool IsMapped(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// A viewable window of the class anywhere below the window.
bool HoldsViewable(Display* display, Window window, const std::string& name) {
  for (const Window child : Children(display, window)) {
    if (HasClass(display, child, name) && IsMapped(display, child)) return true;
    if (HoldsViewable(display, child, name)) return true;
  }
  return false;
}

bool TrayHolds(Display* display, const std::string& name) {
  std::vector<Window> pending = {DefaultRootWindow(display)};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    if (HasClass(display, window, "trayer")) {
      if (HoldsViewable(display, window, name)) return true;
      continue;
    }
    for (const Window child : Children(display, window)) pending.push_back(child);
  }
  return false;
}

unsigned long ScreenColour(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0UL;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // A 24-bit TrueColor screen (Xvfb's default and every desktop's): the pixel is 0xRRGGBB.
  return pixel & 0xFFFFFF;
}

bool Near(unsigned long a, unsigned long b) {
  constexpr long kTolerance = 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const long difference =
        static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
    if (difference > kTolerance || difference < -kTolerance) return false;
  }
  return true;
}

long Occurrences(const std::string& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  long count = 0;
  for (auto at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) {
    ++count;
  }
  return count;
}

bool Holds(Display* display, const Condition& condition) {
  switch (condition.kind) {
    case Condition::Kind::kTray:
      return TrayHolds(display, condition.name);
    case Condition::Kind::kWindow:
      return HoldsViewable(display, DefaultRootWindow(display), condition.name);
    case Condition::Kind::kPixel:
      return Near(ScreenColour(display, condition.x, condition.y), condition.colour);
    case Condition::Kind::kPixelNot:
      return !Near(ScreenColour(display, condition.x, condition.y), condition.colour);
    case Condition::Kind::kCount:
      return Occurrences(condition.name, condition.text) >= condition.count;
  }
  return false;
}

bool PressKeys(Display* display, const std::string& combination) {
  std::vector<KeyCode> keys;
  std::stringstream parts(combination);
  std::string part;
  while (std::getline(parts, part, '+')) {
    std::string name = part;
    if (part == "ctrl") name = "Control_L";
    if (part == "alt") name = "Alt_L";
    if (part == "shift") name = "Shift_L";
    const KeySym symbol = XStringToKeysym(name.c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) return false;
    keys.push_back(code);
  }
  for (const KeyCode code : keys) XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    XTestFakeKeyEvent(display, *it, False, CurrentTime);
  }
  XFlush(display);
  return true;
}

void Click(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s (--since US | --key KEYS | --click X Y) CONDITION... [--timeout S]\n"
               "       %s --colour X Y\n",
               program, program);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--colour") {
    std::printf("%06lX\n", ScreenColour(display.get(), std::stoi(args[1]), std::stoi(args[2])));
    return 0;
  }

  Clock::time_point start{};
  std::string key;
  int click_x = -1, click_y = -1;
  std::vector<Condition> conditions;
  double timeout_seconds = 30;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const auto next = [&] { return args.at(++i); };
      const std::string& option = args[i];
      if (option == "--since") {
        start = Clock::time_point(std::chrono::microseconds(std::stoll(next())));
      } else if (option == "--key") {
        key = next();
      } else if (option == "--click") {
        click_x = std::stoi(next());
        click_y = std::stoi(next());
      } else if (option == "--tray" || option == "--window") {
        Condition condition;
        condition.kind = option == "--tray" ? Condition::Kind::kTray : Condition::Kind::kWindow;
        condition.name = next();
        conditions.push_back(condition);
      } else if (option == "--pixel" || option == "--pixel-not") {
        Condition condition;
        condition.kind = option == "--pixel" ? Condition::Kind::kPixel : Condition::Kind::kPixelNot;
        condition.x = std::stoi(next());
        condition.y = std::stoi(next());
        condition.colour = std::stoul(next(), nullptr, 16);
        conditions.push_back(condition);
      } else if (option == "--count") {
        Condition condition;
        condition.kind = Condition::Kind::kCount;
        condition.name = next();
        condition.text = next();
        condition.count = std::stol(next());
        conditions.push_back(condition);
      } else if (option == "--timeout") {
        timeout_seconds = std::stod(next());
      } else {
        return Usage(argv[0]);
      }
    }
  } catch (const std::exception&) {
    return Usage(argv[0]);
  }
  if (conditions.empty()) return Usage(argv[0]);

  if (!key.empty()) {
    start = Clock::now();
    if (!PressKeys(display.get(), key)) return Usage(argv[0]);
  } else if (click_x >= 0) {
    start = Clock::now();
    Click(display.get(), click_x, click_y);
  } else if (start == Clock::time_point{}) {
    return Usage(argv[0]);
  }

  const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_seconds);
  for (;;) {
    bool all = true;
    for (const Condition& condition : conditions) {
      if (!Holds(display.get(), condition)) {
        all = false;
        break;
      }
    }
    const auto now = Clock::now();
    if (all) {
      std::printf("%lld\n",
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count()));
      return 0;
    }
    if (now > deadline) {
      std::fprintf(stderr, "timed out after %.0f s\n", timeout_seconds);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
