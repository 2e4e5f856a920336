/*
 * Implements the in-memory platform: calls read or change the public fields that a test sets up
 * and inspects. Calls with an effect are recorded, most as a line in calls, key events in
 * key_events, and message runs in messages_processed. The clock moves only through Sleep and
 * ProcessMessages, and windows are searched in the order of the windows vector. Keystroke queries
 * are answered from the two tables SetLayout loads.
 */
#include "platform/fake/FakePlatform.h"

#include <stdexcept>

namespace zelko {

namespace {

// Counts holders per name: construction adds one and destruction removes one, erasing the entry at
// zero so that a later CreateMutex of that name no longer reports already_existed. It holds a
// reference into the platform's map, so it must not outlive the FakePlatform.
class FakeMutexHold : public MutexHold {
 public:
  FakeMutexHold(std::map<std::string, int>& holders, std::string name)
      : holders_(holders), name_(std::move(name)) {
    ++holders_[name_];
  }
  ~FakeMutexHold() override {
    if (--holders_[name_] == 0) holders_.erase(name_);
  }

 private:
  std::map<std::string, int>& holders_;
  std::string name_;
};

}  // namespace

// Loads the US layout so VkKeyScan and MapVirtualKey answer before any SetLayout call.
FakePlatform::FakePlatform() {
  SetLayout(FakeLayout::kUnitedStates);
}

void FakePlatform::SetLayout(FakeLayout layout) {
  key_scan_ = FakeKeyScanTable(layout);
  scan_codes_ = FakeScanCodeTable(layout);
}

std::optional<std::string> FakePlatform::LocalAppDataFolder() {
  return local_app_data;
}

std::string FakePlatform::ProgramFile() {
  return program_file;
}

std::optional<std::string> FakePlatform::ReadAutostart(const std::string& name) {
  auto it = autostart.find(name);
  if (it == autostart.end()) return std::nullopt;
  return it->second;
}

// The call is recorded before the writability check, so a refused write still appears in calls but
// leaves autostart unchanged.
void FakePlatform::WriteAutostart(const std::string& name, const std::string& command) {
  calls.push_back("WriteAutostart " + name + " " + command);
  if (!autostart_writable) throw std::runtime_error("autostart not writable");
  autostart[name] = command;
}

void FakePlatform::RemoveAutostart(const std::string& name) {
  calls.push_back("RemoveAutostart " + name);
  if (!autostart_writable) throw std::runtime_error("autostart not writable");
  autostart.erase(name);
}

void FakePlatform::ShellOpen(const std::string& target) {
  calls.push_back("ShellOpen " + target);
  opened.push_back(target);
}

std::unique_ptr<MutexHold> FakePlatform::CreateMutex(const std::string& name,
                                                     bool& already_existed) {
  calls.push_back("CreateMutex " + name);
  // already_existed is decided before the new hold raises the count, so a second CreateMutex while
  // the first hold lives reports true.
  already_existed = mutex_holders.count(name) != 0;
  return std::make_unique<FakeMutexHold>(mutex_holders, name);
}

void FakePlatform::AddAtom(const std::string& name) {
  calls.push_back("AddAtom " + name);
  atoms.insert(name);
}

bool FakePlatform::FindAtom(const std::string& name) {
  return atoms.count(name) != 0;
}

void FakePlatform::DeleteAtom(const std::string& name) {
  calls.push_back("DeleteAtom " + name);
  atoms.erase(name);
}

void FakePlatform::BroadcastNullMessage(const std::string& atom_name) {
  calls.push_back("BroadcastNullMessage " + atom_name);
}

std::uint32_t FakePlatform::TickCount() {
  return tick_count;
}

void FakePlatform::Sleep(int milliseconds) {
  calls.push_back("Sleep " + std::to_string(milliseconds));
  // Zero and negative sleeps are recorded but leave the clock still; the unsigned addition wraps
  // at 2^32 like the real tick count.
  if (milliseconds > 0) tick_count += static_cast<std::uint32_t>(milliseconds);
}

// Counts the run, calls the installed pump, advances the clock by tick_step_per_message, and calls
// the test's hook last, so a waiting loop sees time pass even without Sleep.
void FakePlatform::ProcessMessages() {
  ++messages_processed;
  Platform::ProcessMessages();
  tick_count += tick_step_per_message;
  if (on_process_messages) on_process_messages();
}

// A linear search; if handles repeat, the first window with that handle wins.
FakeWindow* FakePlatform::Find(WindowHandle window) {
  for (auto& w : windows) {
    if (w.handle == window) return &w;
  }
  return nullptr;
}

WindowHandle FakePlatform::FindWindowByClass(const std::string& class_name) {
  if (class_name.empty()) return kNullWindow;
  for (const auto& w : windows) {
    if (w.class_name == class_name) return w.handle;
  }
  return kNullWindow;
}

WindowHandle FakePlatform::FindWindowByClassAndRole(const std::string& class_name,
                                                    const std::string& role_prefix) {
  if (class_name.empty()) return kNullWindow;
  WindowHandle iconic = kNullWindow;
  for (const auto& w : windows) {
    // An empty role_prefix matches every role, including windows with none.
    if (w.class_name != class_name || !w.role.starts_with(role_prefix)) continue;
    // The first shown match in vector order returns at once; only the earliest minimised match is
    // kept as the fallback.
    if (!w.iconic) return w.handle;
    if (iconic == kNullWindow) iconic = w.handle;
  }
  return iconic;
}

bool FakePlatform::IsIconic(WindowHandle window) {
  const FakeWindow* w = Find(window);
  return w != nullptr && w->iconic;
}

// An unknown handle is still recorded in calls but changes neither iconic nor raised.
void FakePlatform::RestoreWindow(WindowHandle window) {
  calls.push_back("RestoreWindow " + std::to_string(window));
  if (FakeWindow* w = Find(window)) {
    w->iconic = false;
    raised = window;
  }
}

void FakePlatform::BringWindowToTop(WindowHandle window) {
  calls.push_back("BringWindowToTop " + std::to_string(window));
  if (Find(window) != nullptr) raised = window;
}

std::uint16_t FakePlatform::VkKeyScan(unsigned char ch) {
  return key_scan_[ch];
}

std::uint8_t FakePlatform::MapVirtualKey(std::uint8_t virtual_key) {
  return scan_codes_[virtual_key];
}

// Of the flags, only the key-up bit is kept in the record.
void FakePlatform::KeyEvent(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags) {
  key_events.push_back({virtual_key, scan_code, (flags & kKeyEventKeyUp) != 0});
}

bool FakePlatform::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtual_key) {
  calls.push_back("RegisterHotKey " + std::to_string(id));
  // With hot_key_taken set, the attempt is recorded, nothing is stored and false is returned.
  if (hot_key_taken) return false;
  hot_keys[id] = {modifiers, virtual_key};
  return true;
}

void FakePlatform::UnregisterHotKey(int id) {
  calls.push_back("UnregisterHotKey " + std::to_string(id));
  hot_keys.erase(id);
}

}  // namespace zelko
