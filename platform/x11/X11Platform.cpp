#include "platform/x11/X11Platform.h"

#include <stdexcept>

#include "platform/x11/AutostartEntry.h"
#include "platform/x11/Clock.h"
#include "platform/x11/SingleInstance.h"
#include "platform/x11/SpawnDetached.h"
#include "platform/x11/UserFolders.h"

namespace zelko {

std::unique_ptr<Platform> CreateDesktopPlatform() {
  return std::make_unique<x11::X11Platform>();
}

namespace x11 {

namespace {

std::string AutostartFolderOrThrow() {
  auto folder = AutostartFolder();
  if (!folder) throw std::runtime_error("no home folder for the autostart entry");
  return *folder;
}

}  // namespace

X11Platform::X11Platform() = default;
X11Platform::~X11Platform() = default;

X11Platform::Desktop* X11Platform::Connected() {
  XConnection::InstallHandlers();
  if (desktop_ && desktop_->connection->Broken()) desktop_.reset();
  if (!desktop_) {
    auto connection = XConnection::Open();
    if (!connection) return nullptr;
    auto desktop = std::make_unique<Desktop>();
    desktop->windows = std::make_unique<X11Windows>(*connection);
    desktop->keyboard = X11Keyboard::Create(*connection);
    desktop->connection = std::move(connection);
    desktop_ = std::move(desktop);
  }
  return desktop_.get();
}

X11HotKeys* X11Platform::HotKeys() {
  XConnection::InstallHandlers();
  if (hot_keys_ && hot_keys_->Broken()) hot_keys_.reset();
  if (!hot_keys_) {
    auto connection = XConnection::Open();
    if (!connection) return nullptr;
    hot_keys_ = std::make_unique<X11HotKeys>(std::move(connection));
  }
  return hot_keys_.get();
}

std::optional<std::string> X11Platform::LocalAppDataFolder() {
  return x11::LocalAppDataFolder();
}

std::string X11Platform::ProgramFile() {
  return x11::ProgramFile();
}

std::optional<std::string> X11Platform::ReadAutostart(const std::string& name) {
  const auto folder = AutostartFolder();
  if (!folder) return std::nullopt;
  return ReadAutostartEntry(*folder, name);
}

void X11Platform::WriteAutostart(const std::string& name, const std::string& command) {
  WriteAutostartEntry(AutostartFolderOrThrow(), name, command);
}

void X11Platform::RemoveAutostart(const std::string& name) {
  RemoveAutostartEntry(AutostartFolderOrThrow(), name);
}

void X11Platform::ShellOpen(const std::string& target) {
  // The target is one argument of the opener: no shell ever reads it.
  SpawnDetached("xdg-open", {target});
}

std::unique_ptr<MutexHold> X11Platform::CreateMutex(const std::string& name,
                                                    bool& already_existed) {
  already_existed = false;
  const auto folder = RuntimeFolder();
  if (!folder) return nullptr;
  return HoldNamedMutex(*folder, name, already_existed);
}

void X11Platform::AddAtom(const std::string& name) {
  if (const auto folder = RuntimeFolder()) x11::AddAtom(*folder, name);
}

bool X11Platform::FindAtom(const std::string& name) {
  const auto folder = RuntimeFolder();
  return folder && x11::FindAtom(*folder, name);
}

void X11Platform::DeleteAtom(const std::string& name) {
  if (const auto folder = RuntimeFolder()) x11::DeleteAtom(*folder, name);
}

void X11Platform::BroadcastNullMessage(const std::string& /*atom_name*/) {
  // The null message asks nothing of anyone; the atom alone carries the request.
}

std::uint32_t X11Platform::TickCount() {
  return static_cast<std::uint32_t>(MonotonicMilliseconds());
}

void X11Platform::Sleep(int milliseconds) {
  SleepMilliseconds(milliseconds);
}

WindowHandle X11Platform::FindWindowByClass(const std::string& class_name) {
  Desktop* desktop = Connected();
  return desktop != nullptr ? desktop->windows->FindByClass(class_name) : kNullWindow;
}

WindowHandle X11Platform::FindWindowByClassAndRole(const std::string& class_name,
                                                   const std::string& role_prefix) {
  Desktop* desktop = Connected();
  return desktop != nullptr ? desktop->windows->FindByClassAndRole(class_name, role_prefix)
                            : kNullWindow;
}

bool X11Platform::IsIconic(WindowHandle window) {
  Desktop* desktop = Connected();
  return window != kNullWindow && desktop != nullptr && desktop->windows->IsIconic(window);
}

void X11Platform::RestoreWindow(WindowHandle window) {
  Desktop* desktop = Connected();
  if (window != kNullWindow && desktop != nullptr) desktop->windows->Restore(window);
}

void X11Platform::BringWindowToTop(WindowHandle window) {
  Desktop* desktop = Connected();
  if (window != kNullWindow && desktop != nullptr) desktop->windows->BringToTop(window);
}

std::uint16_t X11Platform::VkKeyScan(unsigned char ch) {
  constexpr std::uint16_t kNoKey = 0xFFFF;
  Desktop* desktop = Connected();
  return desktop != nullptr && desktop->keyboard ? desktop->keyboard->VkKeyScan(ch) : kNoKey;
}

std::uint8_t X11Platform::MapVirtualKey(std::uint8_t virtual_key) {
  Desktop* desktop = Connected();
  return desktop != nullptr && desktop->keyboard ? desktop->keyboard->MapVirtualKey(virtual_key)
                                                 : 0;
}

void X11Platform::KeyEvent(std::uint8_t virtual_key, std::uint8_t /*scan_code*/,
                           std::uint32_t flags) {
  Desktop* desktop = Connected();
  if (desktop != nullptr && desktop->keyboard) {
    desktop->keyboard->KeyEvent(virtual_key, (flags & kKeyEventKeyUp) != 0);
  }
}

bool X11Platform::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtual_key) {
  X11HotKeys* hot_keys = HotKeys();
  return hot_keys != nullptr && hot_keys->Register(id, modifiers, virtual_key);
}

void X11Platform::UnregisterHotKey(int id) {
  if (hot_keys_) hot_keys_->Unregister(id);
}

int X11Platform::EventFileDescriptor() {
  X11HotKeys* hot_keys = HotKeys();
  return hot_keys != nullptr ? hot_keys->FileDescriptor() : -1;
}

void X11Platform::DispatchEvents() {
  if (hot_keys_) hot_keys_->Dispatch([this](int id) { NotifyHotKey(id); });
}

}  // namespace x11
}  // namespace zelko
