#pragma once
// A platform that acts on nothing real: it keeps autostart entries, atoms and mutexes in
// memory, runs a clock that only moves when asked, answers with a chosen keyboard layout and
// records every call in order, so that tests can check the exact sequence of events.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace zelko {

struct KeyEventRecord {
  std::uint8_t virtual_key;
  std::uint8_t scan_code;
  bool key_up;
  bool operator==(const KeyEventRecord&) const = default;
};

// Windows keyboard layouts as VkKeyScanA and MapVirtualKeyA answer for them.
enum class FakeLayout { kUnitedStates, kGerman };

struct FakeWindow {
  WindowHandle handle;
  std::string class_name;
  bool iconic = false;
  std::string role{};  // empty: the window has none
};

class FakePlatform : public Platform {
 public:
  FakePlatform();

  // --- Set-up by the test
  std::optional<std::string> local_app_data;  // nothing: the user has no such folder
  std::string program_file = "/opt/zelko/Zelko";
  bool autostart_writable = true;
  std::vector<FakeWindow> windows;  // in search order: the window order from the top
  bool hot_key_taken = false;
  void SetLayout(FakeLayout layout);
  // Called at every ProcessMessages, after the installed pump (if any).
  std::function<void()> on_process_messages;
  // Milliseconds the clock moves at every ProcessMessages call.
  std::uint32_t tick_step_per_message = 0;
  std::uint32_t tick_count = 0;

  // --- What happened
  std::vector<std::string> calls;  // one line per call, in order, e.g. "AddAtom Zelko"
  std::vector<KeyEventRecord> key_events;
  std::map<std::string, std::string> autostart;
  std::set<std::string> atoms;
  std::vector<std::string> opened;  // ShellOpen targets
  int messages_processed = 0;
  std::map<std::string, int> mutex_holders;
  std::map<int, std::pair<unsigned, std::uint8_t>> hot_keys;
  WindowHandle raised = kNullWindow;
  void PressHotKey(int id) { NotifyHotKey(id); }

  // --- Platform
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
  void ProcessMessages() override;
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

 private:
  FakeWindow* Find(WindowHandle window);
  std::array<std::uint16_t, 256> key_scan_{};
  std::array<std::uint8_t, 256> scan_codes_{};
};

// The layout tables, in their own file.
std::array<std::uint16_t, 256> FakeKeyScanTable(FakeLayout layout);
std::array<std::uint8_t, 256> FakeScanCodeTable(FakeLayout layout);

}  // namespace zelko
