#include "platform/x11/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zelko::x11 {

namespace {

constexpr std::size_t kMaxFileName = 255;

// The variable's value when it is an absolute path, with one trailing '/'.
std::optional<std::string> AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  std::string folder = value;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  return folder;
}

// $XDG_<variable> if absolute, else $HOME followed by the fallback.
std::optional<std::string> BaseFolder(const char* variable, const char* below_home) {
  if (auto folder = AbsoluteVariable(variable)) return folder;
  if (auto home = AbsoluteVariable("HOME")) return *home + below_home;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LocalAppDataFolder() {
  auto folder = BaseFolder("XDG_DATA_HOME", ".local/share/");
  if (!folder) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (!std::filesystem::is_directory(*folder, error)) return std::nullopt;
  return folder;
}

std::optional<std::string> AutostartFolder() {
  auto folder = BaseFolder("XDG_CONFIG_HOME", ".config/");
  if (!folder) return std::nullopt;
  return *folder + "autostart/";
}

bool EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::optional<std::string> RuntimeFolder() {
  std::string folder;
  if (const auto runtime = AbsoluteVariable("XDG_RUNTIME_DIR")) {
    folder = *runtime + "zelko";
  } else {
    folder = "/tmp/zelko-" + std::to_string(::geteuid());
  }
  if (!EnsurePrivateFolder(folder)) return std::nullopt;
  return folder + "/";
}

std::string ProgramFile() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxFileName && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace zelko::x11
