#pragma once
// Everything below a folder (files with their bytes, folders, symbolic links with their
// targets), taken at one moment and laid out again later, so that each interrupted run starts
// from the same state.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace zelko::test {

class FolderImage {
 public:
  struct Entry {
    enum class Kind { kFile, kFolder, kLink } kind;
    std::string bytes;  // a file's content, a link's target
    bool operator==(const Entry&) const = default;
  };

  static FolderImage Capture(const std::string& folder) {
    FolderImage image;
    std::error_code ec;
    image.exists_ = std::filesystem::is_directory(folder, ec);
    if (!image.exists_) return image;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      const std::string relative = std::filesystem::relative(it->path(), folder).string();
      if (it->is_symlink()) {
        image.entries_[relative] = {Entry::Kind::kLink, std::filesystem::read_symlink(it->path())};
      } else if (it->is_directory()) {
        image.entries_[relative] = {Entry::Kind::kFolder, {}};
      } else {
        std::ifstream in(it->path(), std::ios::binary);
        image.entries_[relative] = {
            Entry::Kind::kFile,
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
      }
    }
    return image;
  }

  void Restore(const std::string& folder) const {
    std::filesystem::remove_all(folder);
    if (!exists_) return;
    std::filesystem::create_directories(folder);
    // The map's order puts every folder before what it holds.
    for (const auto& [relative, entry] : entries_) {
      const std::filesystem::path path = std::filesystem::path(folder) / relative;
      switch (entry.kind) {
        case Entry::Kind::kFolder:
          std::filesystem::create_directory(path);
          break;
        case Entry::Kind::kLink:
          std::filesystem::create_symlink(entry.bytes, path);
          break;
        case Entry::Kind::kFile:
          std::ofstream(path, std::ios::binary) << entry.bytes;
          break;
      }
    }
  }

  // The entry at the path below the folder; nothing when it did not exist.
  std::optional<Entry> At(const std::string& relative) const {
    const auto found = entries_.find(relative);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
  }

  const std::map<std::string, Entry>& Entries() const { return entries_; }

 private:
  bool exists_ = false;
  std::map<std::string, Entry> entries_;
};

}  // namespace zelko::test
