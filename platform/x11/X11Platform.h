#pragma once
// The desktop backend: X11 (Xlib with XTest and XKB) for windows, keys and the hot key, the
// XDG folders for data and autostart, and the user's runtime folder for the mutex and atoms.
// The display is opened only when a call needs it, so a program without windows (the
// uninstaller) runs without one; without a display the window and key calls do nothing.

#include <memory>

#include "platform/Platform.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/XConnection.h"

namespace zelko::x11 {

class X11Platform : public Platform {
 public:
  X11Platform();
  ~X11Platform() override;

  std::optional<std::string> LocalAppDataFolder() override;
  std::string ProgramFile() override;
  std::optional<std::string> ReadAutostart(const std::string& name) override;
  void WriteAutostart(const std::string& name, const std::string& command) override;
  void RemoveAutostart(const std::string& name) override;
  void ShellOpen(const std::string& target) override;
  std::unique_ptr<MutexHold> CreateMutex(const std::string& name, bool& already_existed) override;
  void AddAtom(const std::string& name) override;
  bool FindAtom(const std::string& name) override;
  void DeleteAtom(const std::string& name) override;
  void BroadcastNullMessage(const std::string& atom_name) override;
  std::uint32_t TickCount() override;
  void Sleep(int milliseconds) override;
  WindowHandle FindWindowByClass(const std::string& class_name) override;
  WindowHandle FindWindowByClassAndRole(const std::string& class_name,
                                        const std::string& role_prefix) override;
  bool IsIconic(WindowHandle window) override;
  void RestoreWindow(WindowHandle window) override;
  void BringWindowToTop(WindowHandle window) override;
  std::uint16_t VkKeyScan(unsigned char ch) override;
  std::uint8_t MapVirtualKey(std::uint8_t virtual_key) override;
  void KeyEvent(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags) override;
  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtual_key) override;
  void UnregisterHotKey(int id) override;
  int EventFileDescriptor() override;
  void DispatchEvents() override;

 private:
  // The desktop connection and what works through it; nullptr without a display.
  struct Desktop {
    std::unique_ptr<XConnection> connection;
    std::unique_ptr<X11Windows> windows;
    std::unique_ptr<X11Keyboard> keyboard;  // nullptr without XTest or XKB
  };
  Desktop* Connected();
  X11HotKeys* HotKeys();

  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<X11HotKeys> hot_keys_;
};

}  // namespace zelko::x11
