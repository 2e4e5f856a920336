// Listing the files of a folder by a mask and adding up their sizes.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

#include "app/MyTricks.h"
#include "app/MyTricksNames.h"

namespace zelko {

namespace {

// How often a listing lets window messages through: a message round costs far more than
// looking at a file, and a window that answers within this time feels immediate.
constexpr std::uint32_t kMessageRoundMs = 10;

// Calls the visitor with each entry of the folder and its name.
template <typename Visitor>
void ForEachEntry(const std::string& folder, Visitor visit) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    visit(*it, it->path().filename().string());
  }
}

}  // namespace

std::vector<std::string> ListFiles(Platform& platform, const std::string& folder,
                                   const std::string& mask) {
  return ListFiles(platform, folder, std::vector<std::string>{mask});
}

std::vector<std::string> ListFiles(Platform& platform, const std::string& folder,
                                   const std::vector<std::string>& masks) {
  if (masks.empty()) return {};
  std::vector<std::vector<std::string>> found(masks.size());
  std::optional<std::uint32_t> last_round;  // none before the first round
  ForEachEntry(folder, [&](const std::filesystem::directory_entry& entry, const std::string& name) {
    bool matched = false;
    std::optional<bool> is_file;
    for (std::size_t i = 0; i < masks.size(); ++i) {
      if (!MatchesMask(name, masks[i])) continue;
      matched = true;
      if (!is_file) {
        std::error_code ec;
        is_file = entry.is_regular_file(ec);
      }
      if (*is_file) found[i].push_back(name);
    }
    if (!matched) return;
    const std::uint32_t now = platform.TickCount();
    if (!last_round || now - *last_round >= kMessageRoundMs) {
      last_round = now;
      platform.ProcessMessages();
    }
  });
  std::vector<std::string> names = std::move(found.front());
  for (std::size_t i = 1; i < found.size(); ++i) {
    std::move(found[i].begin(), found[i].end(), std::back_inserter(names));
  }
  return names;
}

std::int32_t TotalFileSize(const std::string& path_mask) {
  const auto slash = path_mask.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path_mask.substr(0, slash + 1);
  // Unsigned arithmetic wraps around as the 32-bit sum of the Windows design did.
  std::uint32_t total = 0;
  const std::string mask = path_mask.substr(folder.size());
  ForEachEntry(folder, [&](const std::filesystem::directory_entry& entry, const std::string& name) {
    struct stat info {};
    if (MatchesMask(name, mask) && ::stat(entry.path().c_str(), &info) == 0 &&
        S_ISREG(info.st_mode)) {
      total += static_cast<std::uint32_t>(info.st_size);
    }
  });
  return static_cast<std::int32_t>(total);
}

}  // namespace zelko
