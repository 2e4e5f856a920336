#pragma once
// The layer that stands in for the operating-system services Zelko uses. The core reaches the
// desktop only through this interface; the x11 backend acts on the real desktop, the fake
// backend records what would have happened so that tests can check it exactly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zelko {

// A top-level window of another program; 0 is the null handle.
using WindowHandle = std::uint64_t;
constexpr WindowHandle kNullWindow = 0;

// Flag word of a simulated key event.
constexpr std::uint32_t kKeyEventKeyUp = 2;

// Modifier bits of a global hot key.
constexpr unsigned kHotKeyAlt = 1;
constexpr unsigned kHotKeyControl = 2;
constexpr unsigned kHotKeyShift = 4;

// A held named mutex; the hold ends when the object is destroyed.
class MutexHold {
 public:
  virtual ~MutexHold() = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Folders
  // The user's local application-data base folder, ending in '/', or nothing when the user
  // has none (then callers fall back to the program folder).
  virtual std::optional<std::string> LocalAppDataFolder() = 0;
  // Full path of the running program file.
  virtual std::string ProgramFile() = 0;

  // --- Autostart entry of the current user
  // The command stored under the name, or nothing when there is no entry.
  virtual std::optional<std::string> ReadAutostart(const std::string& name) = 0;
  // Writes or replaces the entry; throws std::runtime_error when it cannot be written.
  virtual void WriteAutostart(const std::string& name, const std::string& command) = 0;
  // Removes the entry if there is one; throws std::runtime_error when it cannot be removed.
  virtual void RemoveAutostart(const std::string& name) = 0;

  // --- Shell: open a document, web address or "mailto:" address with the user's program.
  virtual void ShellOpen(const std::string& target) = 0;

  // --- Single instance and the close request
  // Creates or opens the named mutex and holds it for the lifetime of the returned object.
  // already_existed is set when another holder had it. Returns nullptr when it cannot be made.
  virtual std::unique_ptr<MutexHold> CreateMutex(const std::string& name,
                                                 bool& already_existed) = 0;
  virtual void AddAtom(const std::string& name) = 0;
  virtual bool FindAtom(const std::string& name) = 0;
  virtual void DeleteAtom(const std::string& name) = 0;
  // Posts the null message to all top-level windows; no window acts on it.
  virtual void BroadcastNullMessage(const std::string& atom_name) = 0;

  // --- Time
  // Milliseconds since some start point; wraps around after 2^32.
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(int milliseconds) = 0;

  // --- Message loop
  // Runs the program's pending window messages once. Without an installed pump (a program
  // without windows) nothing happens.
  virtual void ProcessMessages() {
    if (message_pump_) message_pump_();
  }
  void SetMessagePump(std::function<void()> pump) { message_pump_ = std::move(pump); }

  // --- Windows of other programs
  // A top-level window whose window class is exactly the name; the null handle when none.
  virtual WindowHandle FindWindowByClass(const std::string& class_name) = 0;
  // For programs whose windows all share one class: among the top-level windows whose class
  // is exactly the name and whose role starts with the prefix, the one that was active most
  // recently (the topmost in the window order, which activation raises); a minimised or
  // hidden one only when no match is shown. The null handle when none matches.
  virtual WindowHandle FindWindowByClassAndRole(const std::string& class_name,
                                                const std::string& role_prefix) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  // Restores a minimised window; on this platform it also receives the keyboard focus.
  virtual void RestoreWindow(WindowHandle window) = 0;
  // Raises the window to the top; on this platform it also receives the keyboard focus.
  virtual void BringWindowToTop(WindowHandle window) = 0;

  // --- Keyboard
  // The key that types the Windows-1252 character ch on the current layout: low byte the
  // virtual-key code, high byte the modifiers (1 Shift, 2 Ctrl, 4 Alt); 0xFFFF when none.
  virtual std::uint16_t VkKeyScan(unsigned char ch) = 0;
  // The scan code of a virtual-key code.
  virtual std::uint8_t MapVirtualKey(std::uint8_t virtual_key) = 0;
  // One simulated key event; flags is 0 for a press and kKeyEventKeyUp for a release.
  virtual void KeyEvent(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags) = 0;

  // --- Global hot key
  // Grabs the key for the whole desktop; false when it cannot (for instance already taken).
  virtual bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtual_key) = 0;
  virtual void UnregisterHotKey(int id) = 0;
  // Called with the hot key's id when it is pressed; events are delivered by DispatchEvents.
  void SetHotKeyHandler(std::function<void(int)> handler) { hot_key_handler_ = std::move(handler); }
  // A file descriptor that becomes readable when DispatchEvents has work, or -1.
  virtual int EventFileDescriptor() { return -1; }
  virtual void DispatchEvents() {}

 protected:
  void NotifyHotKey(int id) {
    if (hot_key_handler_) hot_key_handler_(id);
  }

 private:
  std::function<void()> message_pump_;
  std::function<void(int)> hot_key_handler_;
};

// The desktop's real backend (X11 and the Linux per-user folders).
std::unique_ptr<Platform> CreateDesktopPlatform();

}  // namespace zelko
