// The data folder, the program folder and the first-run copy of default files.
#include "app/MyTricks.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "app/MyTricksNames.h"
#include "library/FileCopy.h"
#include "library/ProgramFolders.h"

namespace zelko {

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The per-user base folder when the user has one.
std::optional<std::string> LocalAppData(Platform& platform) {
  auto base = platform.LocalAppDataFolder();
  if (!base || base->empty()) return std::nullopt;
  return WithSlash(*base);
}

bool MakeFolder(const std::string& folder) {
  return FolderExists(folder) || ::mkdir(folder.c_str(), 0777) == 0;
}

}  // namespace

std::string ProgramFolder(Platform& platform) {
  return ProgramFoldersOf(platform.ProgramFile()).ExeFolder;
}

std::string GetDataFolder(Platform& platform, const std::string& name) {
  const auto base = LocalAppData(platform);
  const std::string maker = base ? *base + "Quendel/" : ProgramFolder(platform);
  return name.empty() ? maker : maker + name + "/";
}

std::string FindDataFile(Platform& platform, const std::string& name, const std::string& file) {
  const std::string data_path = GetDataFolder(platform, name) + file;
  if (auto found = FindFileNoCase(data_path)) return *found;
  if (auto found = FindFileNoCase(ProgramFolder(platform) + file)) return *found;
  return data_path;
}

bool CreateDataFolder(Platform& platform, const std::string& name) {
  bool ok = true;
  // A fresh account may lack the per-user base folder itself (unlike Windows, where it always
  // exists); it is created private, as the desktop's base-folder rules ask.
  if (const auto base = LocalAppData(platform); base && !FolderExists(*base)) {
    std::error_code ec;
    std::filesystem::create_directories(*base, ec);
    std::filesystem::permissions(*base, std::filesystem::perms::owner_all, ec);
  }
  if (!MakeFolder(GetDataFolder(platform, ""))) ok = false;
  if (!MakeFolder(GetDataFolder(platform, name))) ok = false;
  return ok;
}

bool MigrateDefaultFiles(Platform& platform, const std::string& name,
                         const std::vector<std::string>& files) {
  const bool ok = CreateDataFolder(platform, name);
  const std::string data_folder = GetDataFolder(platform, name);
  const std::string program_folder = ProgramFolder(platform);
  for (const std::string& file : files) {
    const auto source = FindFileNoCase(program_folder + file);
    if (!source || FindFileNoCase(data_folder + file)) continue;
    CopyFileIfMissing(*source, data_folder + file);
  }
  return ok;
}

void RemoveDataFolder(Platform& platform, const std::string& name) {
  const std::string folder = GetDataFolder(platform, name);
  DeleteFolderTree(platform, folder);
  ::rmdir(folder.c_str());  // in case the tree deletion left it; failure changes nothing
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace zelko
