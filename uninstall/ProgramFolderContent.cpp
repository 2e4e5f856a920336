/*
 * Checks whether a folder is a program folder and lists its visible subfolders, judging each entry
 * by symlink_status so that a link never counts as what it points to.
 */
#include "uninstall/ProgramFolderContent.h"

#include <filesystem>
#include <system_error>

namespace zelko {

namespace {

// The type of the entry itself: a link is a link, whatever it points to.
std::filesystem::file_type TypeOf(const std::filesystem::path& path) {
  // A missing or unreadable entry sets ec and yields a type that is neither regular nor directory,
  // so every test on it fails.
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type();
}

}  // namespace

bool IsProgramFolder(const std::string& folder) {
  const std::filesystem::path path(folder);
  return TypeOf(path / "Zelko") == std::filesystem::file_type::regular &&
         TypeOf(path / "ZelkoData") == std::filesystem::file_type::directory;
}

std::vector<std::string> ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) continue;
    if (TypeOf(it->path()) == std::filesystem::file_type::directory) names.push_back(name);
  }
  return names;
}

}  // namespace zelko
