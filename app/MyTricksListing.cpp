// Listing the files of a folder by a mask and adding up their sizes.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/MyTricks.h"
#include "app/MyTricksNames.h"

namespace zelko {

namespace {

// Calls the visitor with each entry of the folder whose name matches the mask.
template <typename Visitor>
void ForEachMatch(const std::string& folder, const std::string& mask, Visitor visit) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (MatchesMask(name, mask)) visit(*it, name);
  }
}

}  // namespace

std::vector<std::string> ListFiles(Platform& platform, const std::string& folder,
                                   const std::string& mask) {
  std::vector<std::string> names;
  ForEachMatch(folder, mask,
               [&](const std::filesystem::directory_entry& entry, const std::string& name) {
                 std::error_code ec;
                 if (entry.is_regular_file(ec)) names.push_back(name);
                 platform.ProcessMessages();
               });
  return names;
}

std::int32_t TotalFileSize(const std::string& path_mask) {
  const auto slash = path_mask.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path_mask.substr(0, slash + 1);
  // Unsigned arithmetic wraps around as the 32-bit sum of the Windows design did.
  std::uint32_t total = 0;
  ForEachMatch(folder, path_mask.substr(folder.size()),
               [&](const std::filesystem::directory_entry& entry, const std::string&) {
                 struct stat info {};
                 if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                   total += static_cast<std::uint32_t>(info.st_size);
                 }
               });
  return static_cast<std::int32_t>(total);
}

}  // namespace zelko
