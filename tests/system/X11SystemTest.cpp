// The desktop backend on a real X server with a real window manager (run by xsession.sh):
// typed keystroke strings arrive in our test window on several keyboard layouts, the window
// is found, restored, raised and focused, the hot key reaches a running program, and X
// errors or a lost server do not end the program.

// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "mail/HandleTools.h"
#include "mail/MailWindow.h"
#include "platform/x11/KeyboardMap.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/system/TestWindowProcess.h"

namespace zelko {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;
using test::TempFolder;
using test::TestWindowProcess;

// These are bytes that the backend takes as key actions in a key string rather than as characters:
// Ctrl down, Ctrl up and End, as the tests below use them.
constexpr char kCtrlDown = static_cast<char>(252);
constexpr char kCtrlUp = static_cast<char>(253);
constexpr char kEnd = static_cast<char>(241);

// The test's own view of the X server, to check what the backend did.
class Observer {
 public:
  // Opens whichever display DISPLAY names at construction time. An Observer made after a
  // PrivateServer therefore watches that server, while the fixture's own Observer keeps the
  // connection it opened first.
  Observer() : display_(XOpenDisplay(nullptr)) {}
  ~Observer() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Display* display() const { return display_; }

  // Asks the server which window has the input focus right now; the revert mode is read and
  // ignored.
  Window Focus() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
  }
  // Reads _NET_CLIENT_LIST_STACKING from the root window, which lists managed clients from bottom
  // to top, and returns its last entry; at most 1024 entries are read. Without a window manager
  // the property is absent, count stays 0 and None comes back. Format-32 data arrives as an array
  // of unsigned long, hence the cast.
  Window TopmostClient() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, DefaultRootWindow(display_),
                       XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False), 0, 1024, False,
                       XA_WINDOW, &type, &format, &count, &after, &data);
    const Window top = count > 0 ? reinterpret_cast<unsigned long*>(data)[count - 1] : None;
    if (data != nullptr) XFree(data);
    return top;
  }
  // XQueryKeymap fills a 256-bit vector with one bit per keycode. For example, keycode 50 is bit 2
  // of byte 6, because 50 / 8 = 6 and 50 % 8 = 2.
  bool KeyDown(KeySym keysym) {
    char keys[32];
    XQueryKeymap(display_, keys);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
  }
  // Injects a press or a release through XTest, then syncs so the server has handled it before the
  // test goes on.
  void Press(KeySym keysym, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
    XSync(display_, False);
  }
  void Tap(KeySym keysym) {
    Press(keysym, true);
    Press(keysym, false);
  }
  // Returns the core keyboard's locked modifiers, which become nonzero once Num Lock or Caps Lock
  // is on.
  unsigned LockedModifiers() {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return state.locked_mods;
  }
  // Lists the keycodes that a freshly fetched KeyboardMap sees as spare on the current server;
  // comparing two calls shows whether spare keys were left with mappings.
  std::vector<KeyCode> SpareKeycodes() {
    return x11::KeyboardMap::Fetch(display_, 0)->SpareKeycodes();
  }

 private:
  Display* display_;
};

// Polls the condition every 10 ms until it holds or the timeout passes. The condition is checked
// at least once even with a zero timeout, and once more after the deadline before false is
// returned; the 5 s default allows about 500 polls.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Asks the window manager to minimise the window and waits until it is. A request that reaches
// the window manager before it has taken a new window on is lost: it is sent again.
bool Minimise(Display* display, Platform& platform, WindowHandle window) {
  // Each outer attempt sends the iconify request and then waits up to 500 ms for the backend to
  // report the window iconic. Under the outer 5 s default, this resends the request about ten
  // times before giving up.
  return Eventually([&] {
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
    return Eventually([&] { return platform.IsIconic(window); }, 500ms);
  });
}

// Switches the server's keyboard layout with setxkbmap, requires exit status 0 and names the
// layout in the failure message.
void SetLayout(const std::string& layout) {
  ASSERT_EQ(std::system(("setxkbmap -layout " + layout).c_str()), 0) << layout;
}

class DesktopTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the platform already exists when the layout is
  // reset; each test still starts on us, whatever the previous test left.
  DesktopTest() { SetLayout("us"); }
  TempFolder temp;
  Observer observer;
  // Declared last, so it is destroyed first, while the observer and the temporary folder still
  // exist.
  std::unique_ptr<Platform> platform = CreateDesktopPlatform();
};

// --- Typing on several layouts

struct LayoutCase {
  const char* layout;
  std::string keys;  // Windows-1252
  std::string text;  // UTF-8
};

// A fresh test window on a layout, focused through the backend.
class WindowOnLayout : public DesktopTest {
 protected:
  // The layout is set before the test window's process starts. Keys go to the focused window, so
  // Open waits until the server itself reports the focus on the activated window. A failed ASSERT
  // here returns only from Open, but GoogleTest then skips the test body because SetUp ended with
  // a fatal failure.
  void Open(const std::string& layout) {
    SetLayout(layout);
    process = std::make_unique<TestWindowProcess>("ZelkoTyping", temp);
    window = process->WaitShown(*platform);
    ASSERT_NE(window, kNullWindow);
    ActivateWindow(*platform, window);
    ASSERT_TRUE(Eventually([&] { return observer.Focus() == window; }));
  }
  WindowHandle window = kNullWindow;
  std::unique_ptr<TestWindowProcess> process;
};

// GoogleTest prints the parameter with this in its messages; the UTF-8 text reads better than the
// raw Windows-1252 keys.
void PrintTo(const LayoutCase& layout_case, std::ostream* out) {
  *out << layout_case.text;
}

class TypedText : public WindowOnLayout, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override { Open(GetParam().layout); }
};

// Letters, digits and the printable punctuation, several of which need Shift or AltGr on de and
// fr.
const std::string kAscii = "Hello World 0123456789 abcxyzABCXYZ .,;:!?-_+*/=()[]{}<>@#$%&'\"\\|~^`";

TEST_P(TypedText, ArrivesAsIntended) {
  // A tab, end and a carriage return follow each case; the expectation shows the carriage return
  // arriving as a newline, and the whole string must match, so any missing or extra character
  // fails.
  SendKeyString(*platform, GetParam().keys + "\tend\r");
  EXPECT_EQ(process->WaitForText(GetParam().text + "\tend\n"), GetParam().text + "\tend\n");
}

// The name lambda joins the layout and the zero-based index, so the first case is us0 and the
// German special-character case is de3.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TypedText,
    ::testing::Values(LayoutCase{"us", kAscii, kAscii},
                      // Characters the US layout lacks come through a spare key.
                      LayoutCase{"us", "Euro \x80 Pound \xA3 Sharp \xDF", "Euro € Pound £ Sharp ß"},
                      LayoutCase{"de", kAscii, kAscii},
                      LayoutCase{"de", "\x80@{[]}\\~|\xB5\xB2\xB3 \xDF\xA7\xB0 \xC4\xD6\xDC",
                                 "€@{[]}\\~|µ²³ ß§° ÄÖÜ"},
                      LayoutCase{"fr", kAscii, kAscii},
                      LayoutCase{"fr", "\x80@#{[|\\]} \xA3\xB5\xA7 \xC9", "€@#{[|\\]} £µ§ É"}),
    [](const auto& info) { return std::string(info.param.layout) + std::to_string(info.index); });

// Repeats the shortcut tests on each layout, because Ctrl combinations must find their letter keys
// where each layout puts them.
class Shortcuts : public WindowOnLayout, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { Open(GetParam()); }
};

TEST_P(Shortcuts, SelectAllCopyAndPasteRoundTrip) {
  // Ctrl+A, Ctrl+C, End, then Ctrl+V with a capital V: the held Ctrl keeps Shift away.
  SendKeyString(*platform, std::string("Zelko") + kCtrlDown + "a" + kCtrlUp + kCtrlDown + "c" +
                               kCtrlUp + kEnd + kCtrlDown + "V" + kCtrlUp);
  // Select all and copy take the typed Zelko, End moves past it, and paste adds a second copy,
  // which gives ZelkoZelko.
  EXPECT_EQ(process->WaitForText("ZelkoZelko"), "ZelkoZelko");
}

TEST_P(Shortcuts, ModifierHeldElsewhereNeitherChangesTheTextNorStaysDown) {
  observer.Press(XK_Shift_L, true);  // as if the user still held Shift
  SendKeyString(*platform, "abc");
  EXPECT_EQ(process->WaitForText("abc"), "abc");
  // The test never releases Shift itself, so this shows the backend left Shift up. The lowercase
  // abc shows Shift had no effect while the backend typed.
  EXPECT_FALSE(observer.KeyDown(XK_Shift_L));
}

INSTANTIATE_TEST_SUITE_P(Layouts, Shortcuts, ::testing::Values("us", "de", "fr"));

TEST_F(DesktopTest, LayoutAnswersAsTheWindowsKeyboardFunctions) {
  struct Answer {
    const char* layout;
    unsigned char ch;
    std::uint16_t key;
  };
  // As on Windows, the low byte is the virtual key and the high byte the modifiers: 0x100 is Shift
  // and 0x600 Ctrl+Alt, the AltGr form. So de '@' is AltGr+Q, and fr '1' needs Shift on the key
  // that types '&' unshifted.
  const Answer answers[] = {
      {"us", 'a', 'A'},         {"us", 'A', 0x100 | 'A'},  {"us", '1', '1'},
      {"us", '!', 0x100 | '1'}, {"us", ' ', 0x20},         {"de", 'z', 'Z'},
      {"de", '@', 0x600 | 'Q'}, {"de", 0x80, 0x600 | 'E'}, {"fr", 'a', 'A'},
      {"fr", '&', '1'},         {"fr", '1', 0x100 | '1'},  {"fr", '@', 0x600 | '0'},
  };
  // The same platform object answers after every layout switch, so each check also shows that the
  // backend follows the change.
  for (const auto& [layout, ch, key] : answers) {
    SetLayout(layout);
    EXPECT_EQ(platform->VkKeyScan(ch), key) << layout << " " << ch;
  }
  SetLayout("us");
  EXPECT_EQ(platform->MapVirtualKey(0x10), 42);  // Shift, as on Windows
  // The results are set-1 scan codes: Control 0x11 gives 0x1D, 'A' gives 0x1E and Return 0x0D
  // gives 0x1C.
  EXPECT_EQ(platform->MapVirtualKey(0x11), 0x1D);
  EXPECT_EQ(platform->MapVirtualKey('A'), 0x1E);
  EXPECT_EQ(platform->MapVirtualKey(0x0D), 0x1C);
  EXPECT_EQ(platform->MapVirtualKey(0x70), 0x3B);  // F1
  // A character the layout lacks: a free code without modifiers, on a spare key.
  const std::uint16_t euro = platform->VkKeyScan(0x80);
  EXPECT_EQ(euro >> 8, 0);
  EXPECT_GE(euro & 0xFF, 0x80);
  EXPECT_EQ(platform->VkKeyScan(0x81), 0xFFFF);  // no character at all
}

TEST_F(DesktopTest, SpareKeysAreClearedAfterUse) {
  SetLayout("us");
  // Spare keycodes before any typing, the baseline that both later checks compare against.
  const auto spare_before = observer.SpareKeycodes();
  TestWindowProcess process("ZelkoSpare", temp);
  const WindowHandle window = process.WaitShown(*platform);
  ActivateWindow(*platform, window);
  // Neither character is on the us layout, so both are typed through spare keys that get a
  // temporary mapping.
  SendKeyString(*platform, "\x80\xA3");
  EXPECT_EQ(process.WaitForText("€£"), "€£");
  // The pause lets those spare keys count as settled before the next typing.
  std::this_thread::sleep_for(400ms);
  SendKeyString(*platform, "a");  // the next typing clears the settled spare keys
  EXPECT_EQ(process.WaitForText("€£a"), "€£a");
  EXPECT_EQ(observer.SpareKeycodes(), spare_before);

  SendKeyString(*platform, "\x80");
  platform.reset();  // the end of the program clears them too
  EXPECT_EQ(observer.SpareKeycodes(), spare_before);
  // The character sent just before the reset still reaches the window.
  EXPECT_EQ(process.WaitForText("€£a€"), "€£a€");
}

TEST_F(DesktopTest, ModifierLeftDownByAStringIsReleasedAtTheEnd) {
  // A string made only of the Ctrl-down byte leaves Ctrl held after the call returns, until the
  // platform is destroyed below.
  SendKeyString(*platform, std::string(1, kCtrlDown));
  EXPECT_TRUE(Eventually([&] { return observer.KeyDown(XK_Control_L); }));
  platform.reset();
  EXPECT_TRUE(Eventually([&] { return !observer.KeyDown(XK_Control_L); }));
}

// --- Windows

TEST_F(DesktopTest, WindowIsFoundByInstanceOrClassExactly) {
  TestWindowProcess process("ZelkoFind", temp);
  const WindowHandle window = process.WaitShown(*platform);
  ASSERT_NE(window, kNullWindow);
  // XGetClassHint returns nonzero on success and hands back two strings that the caller frees with
  // XFree. The instance part must be the name the process was started with.
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(observer.display(), window, &hint), 0);
  EXPECT_STREQ(hint.res_name, "ZelkoFind");
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(FindWindowByClass(*platform, "ZelkoTest"), window);  // the class part
  // Matching is exact and case-sensitive: another case, a prefix and the empty name all find
  // nothing.
  EXPECT_EQ(FindWindowByClass(*platform, "zelkofind"), kNullWindow);
  EXPECT_EQ(FindWindowByClass(*platform, "ZelkoFin"), kNullWindow);
  EXPECT_EQ(FindWindowByClass(*platform, "NoSuchWindowClass"), kNullWindow);
  EXPECT_EQ(FindWindowByClass(*platform, ""), kNullWindow);
}

TEST_F(DesktopTest, MinimisedWindowIsRestoredAndFocused) {
  TestWindowProcess process("ZelkoMinimised", temp);
  const WindowHandle window = process.WaitShown(*platform);
  ASSERT_NE(window, kNullWindow);
  ASSERT_TRUE(Minimise(observer.display(), *platform, window));
  EXPECT_EQ(FindWindowByClass(*platform, "ZelkoMinimised"), window);  // also when minimised

  // These are checked right after the call without polling, so ActivateWindow must have restored
  // and focused the window before it returns.
  ActivateWindow(*platform, window);
  EXPECT_FALSE(platform->IsIconic(window));
  EXPECT_EQ(observer.Focus(), window);
  SendKeyString(*platform, "back");
  EXPECT_EQ(process.WaitForText("back"), "back");
}

TEST_F(DesktopTest, WindowBehindAnotherIsRaisedAndFocused) {
  TestWindowProcess behind("ZelkoBehind", temp);
  const WindowHandle back = behind.WaitShown(*platform);
  TestWindowProcess front("ZelkoFront", temp);
  const WindowHandle top = front.WaitShown(*platform);
  ASSERT_NE(back, kNullWindow);
  ASSERT_NE(top, kNullWindow);
  // Activating the front window first gives a known stacking order before the back one is
  // activated.
  ActivateWindow(*platform, top);
  ASSERT_EQ(observer.TopmostClient(), top);
  ASSERT_EQ(observer.Focus(), top);

  ActivateWindow(*platform, back);
  // Focus is expected at once, while the restacking is polled.
  EXPECT_EQ(observer.Focus(), back);
  EXPECT_TRUE(Eventually([&] { return observer.TopmostClient() == back; }));
  SendKeyString(*platform, "here");
  EXPECT_EQ(behind.WaitForText("here"), "here");
  // The front window received nothing, so the keys went only to the raised window.
  EXPECT_EQ(front.Text(), "");
}

// Some mail programs give every window one class and mark the compose window by its role.
TEST_F(DesktopTest, WindowsOfOneClassDifferByRoleAndTheLastActiveMatchWins) {
  TestWindowProcess first("ZelkoShared", temp, "EMsgComposer-1");
  const WindowHandle compose1 = first.WaitShown(*platform);
  TestWindowProcess main_window("ZelkoShared", temp, "EShellWindow-1");
  const WindowHandle shell = main_window.WaitShown(*platform);
  TestWindowProcess second("ZelkoShared", temp, "EMsgComposer-2");
  const WindowHandle compose2 = second.WaitShown(*platform);
  ASSERT_NE(compose1, kNullWindow);
  ASSERT_NE(shell, kNullWindow);
  ASSERT_NE(compose2, kNullWindow);
  // Describes the mail program by the shared class ZelkoShared and the compose role prefix
  // EMsgComposer-, with the other fields empty.
  const MailDef mail{"Shared", "", "ZelkoShared", "", "", "EMsgComposer-"};
  // Activates the windows in turn and waits until the last one is on top.
  const auto activate = [&](std::initializer_list<WindowHandle> windows) {
    for (const WindowHandle window : windows) ActivateWindow(*platform, window);
    // windows.end() - 1 is the last element of the list.
    return Eventually([&] { return observer.TopmostClient() == *(windows.end() - 1); });
  };

  // After compose1 and then the shell window are activated, the shell is on top, yet the last
  // active compose window is the one found.
  ASSERT_TRUE(activate({compose1, shell}));
  EXPECT_EQ(FindMailWindow(*platform, mail), compose1);
  ASSERT_TRUE(activate({compose2, shell}));
  EXPECT_EQ(FindMailWindow(*platform, mail), compose2);
  // Without a role the class alone decides: the topmost window of the class.
  EXPECT_EQ(FindWindowByClass(*platform, "ZelkoShared"), shell);
  // Roles match by a case-sensitive prefix, so EShellWindow- matches EShellWindow-1, while the
  // class must still match exactly.
  EXPECT_EQ(platform->FindWindowByClassAndRole("ZelkoShared", "EShellWindow-"), shell);
  EXPECT_EQ(platform->FindWindowByClassAndRole("ZelkoShared", "EMsgComposer-1"), compose1);
  EXPECT_EQ(platform->FindWindowByClassAndRole("ZelkoShared", "emsgcomposer-"), kNullWindow);
  EXPECT_EQ(platform->FindWindowByClassAndRole("ZelkoShare", "EMsgComposer-"), kNullWindow);

  // Activating the window FindMailWindow picks sends the keys to the second process only.
  ActivateWindow(*platform, FindMailWindow(*platform, mail));
  SendKeyString(*platform, "here");
  EXPECT_EQ(second.WaitForText("here"), "here");
  EXPECT_EQ(first.Text(), "");
  EXPECT_EQ(main_window.Text(), "");

  // A minimised compose window counts only when no other one is shown.
  ASSERT_TRUE(Minimise(observer.display(), *platform, compose2));
  // compose2 was the last active compose window but is now minimised, so the shown compose1 wins.
  EXPECT_EQ(FindMailWindow(*platform, mail), compose1);
}

TEST_F(DesktopTest, VanishedWindowIsNoError) {
  WindowHandle gone = kNullWindow;
  {
    // Leaving this block ends the process, so gone becomes the handle of a window that no longer
    // exists.
    TestWindowProcess process("ZelkoGone", temp);
    gone = process.WaitShown(*platform);
    ASSERT_NE(gone, kNullWindow);
  }
  // Waits until the window has left the server before the stale handle is used.
  ASSERT_TRUE(Eventually([&] { return platform->FindWindowByClass("ZelkoGone") == kNullWindow; }));
  // Each call on the vanished handle must return quietly: it is not iconic, nothing is activated
  // or restored, and no X error ends the test.
  EXPECT_FALSE(platform->IsIconic(gone));
  ActivateWindow(*platform, gone);
  platform->RestoreWindow(gone);
  EXPECT_EQ(platform->FindWindowByClass("ZelkoGone"), kNullWindow);
}

// An X server of the test's own without a window manager; DISPLAY names it while the object
// lives.
class PrivateServer {
 public:
  // Saves the session's DISPLAY and starts Xvfb with -displayfd 3, with fd 3 redirected into a
  // FIFO, so Xvfb writes its display number there. Opening the FIFO for reading blocks until the
  // shell has opened it for writing. A number 1 becomes DISPLAY=:1. If mkfifo fails or nothing is
  // read, DISPLAY keeps the session value and Running() reports false.
  explicit PrivateServer(const TempFolder& temp) : session_display_(std::getenv("DISPLAY")) {
    const std::string fifo = temp.Path() + "private-display";
    if (::mkfifo(fifo.c_str(), 0600) != 0) return;
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/bin/sh", "-c", "exec Xvfb -displayfd 3 -nolisten tcp 3>'" + fifo + "' 2>/dev/null"});
    std::string number;
    std::ifstream in(fifo);
    std::getline(in, number);
    if (!number.empty()) ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  // Restores the session display for later tests; server_ is destroyed after this body runs.
  ~PrivateServer() { ::setenv("DISPLAY", session_display_.c_str(), 1); }
  // True only while DISPLAY differs from the saved session value.
  bool Running() const { return std::getenv("DISPLAY") != session_display_; }
  // Drops the ChildProcess that holds Xvfb; LostServerDoesNotEndTheProgram relies on this taking
  // the server away.
  void Kill() { server_.reset(); }

 private:
  std::string session_display_;
  std::unique_ptr<ChildProcess> server_;
};

TEST_F(DesktopTest, WithoutAWindowManagerTheWindowIsFoundAndFocusedDirectly) {
  PrivateServer server(temp);
  ASSERT_TRUE(server.Running());
  // Created after the private server set DISPLAY, whereas the fixture's platform and observer were
  // made before it.
  auto bare = CreateDesktopPlatform();
  TestWindowProcess process("ZelkoBare", temp);
  const WindowHandle window = process.WaitShown(*bare);
  ASSERT_NE(window, kNullWindow);
  EXPECT_EQ(bare->FindWindowByClass("ZelkoTest"), window);
  ActivateWindow(*bare, window);
  // Made after DISPLAY changed, so it reads the focus on the private server, where no window
  // manager runs.
  Observer bare_observer;
  // Checked at once, because without a window manager ActivateWindow must set the focus itself.
  EXPECT_EQ(bare_observer.Focus(), window);
  SendKeyString(*bare, "bare");
  EXPECT_EQ(process.WaitForText("bare"), "bare");
}

TEST_F(DesktopTest, LostServerDoesNotEndTheProgram) {
  PrivateServer server(temp);
  ASSERT_TRUE(server.Running());
  // Works on the private server only, so killing that server leaves the session server and the
  // other tests untouched.
  auto doomed = CreateDesktopPlatform();
  EXPECT_NE(doomed->VkKeyScan('a'), 0xFFFF);
  EXPECT_TRUE(doomed->RegisterHotKey(1, kHotKeyControl | kHotKeyAlt, 'S'));
  // From here on, every call meets a lost connection. The answers must be the empty ones,
  // kNullWindow, 0xFFFF and false. Neither the key event nor the dispatch may end the process,
  // which is what Xlib's default I/O error handler does.
  server.Kill();
  EXPECT_EQ(doomed->FindWindowByClass("Anything"), kNullWindow);
  EXPECT_EQ(doomed->VkKeyScan('a'), 0xFFFF);
  doomed->KeyEvent('A', 0, 0);
  doomed->DispatchEvents();
  EXPECT_FALSE(doomed->RegisterHotKey(1, kHotKeyControl | kHotKeyAlt, 'S'));
  // Destroying the platform on the dead connection is part of the test.
  doomed.reset();
}

// --- Hot key

TEST_F(DesktopTest, HotKeyReachesARunningProgramWithAnyLockState) {
  // The owning probe must report a successful registration before a second probe tries the same
  // hot key.
  ChildProcess owner({ZELKO_PLATFORM_PROBE, "hotkey"});
  ASSERT_EQ(owner.ReadLine(10s), "registered=1");
  {
    ChildProcess second({ZELKO_PLATFORM_PROBE, "hotkey"});
    EXPECT_EQ(second.ReadLine(10s), "registered=0");  // taken: fails without a fuss
  }
  // Sends the combination the probe waits for, wrapped in Ctrl down and Ctrl up; the probe answers
  // hotkey=7 for each press.
  const auto press = [&] {
    SendKeyString(*platform, std::string{kCtrlDown, static_cast<char>(254)} + "s" +
                                 std::string{static_cast<char>(255), kCtrlUp});
  };
  press();
  EXPECT_EQ(owner.ReadLine(10s), "hotkey=7");
  // Num Lock and Caps Lock set locked modifiers, and the hot key must still arrive with each of
  // them on.
  observer.Tap(XK_Num_Lock);
  // Waits for the lock to register before the next press.
  ASSERT_TRUE(Eventually([&] { return observer.LockedModifiers() != 0; }));
  press();
  EXPECT_EQ(owner.ReadLine(10s), "hotkey=7");
  observer.Tap(XK_Caps_Lock);
  press();
  EXPECT_EQ(owner.ReadLine(10s), "hotkey=7");
  // Both locks are toggled back so the following tests start without them.
  observer.Tap(XK_Caps_Lock);
  observer.Tap(XK_Num_Lock);
  // Another combination is not the hot key.
  SendKeyString(*platform, std::string{kCtrlDown} + "s" + kCtrlUp);
  // Ctrl+s alone must produce no line within 300 ms.
  EXPECT_EQ(owner.ReadLine(300ms), std::nullopt);
}

}  // namespace
}  // namespace zelko
