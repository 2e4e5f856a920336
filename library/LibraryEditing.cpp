/*
 * Parses the picture dialog's filter string, cleans chosen file names into import targets, and
 * runs the import loop that copies each picture into the library folder, reporting progress and
 * pausing through callbacks.
 */
#include "library/LibraryEditing.h"

#include "library/Catalogue.h"
#include "library/FileCopy.h"

namespace zelko {

namespace {

bool IsAllowedByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Every separator ends one part, and the text after the last separator is always a final part,
  // so "a||b" gives "a", "", "b" and a trailing separator gives an empty last part.
  for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos;
       start = end + 1) {
    parts.emplace_back(text.substr(start, end - start));
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

}  // namespace

std::vector<FilterEntry> ParseFileFilter(std::string_view filter) {
  std::vector<FilterEntry> entries;
  if (filter.empty()) return entries;
  const std::vector<std::string> parts = Split(filter, '|');
  // Parts alternate between name and patterns: kPictureFilter splits into 10 parts and so gives 5
  // entries, and an odd count leaves the last name without patterns.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    FilterEntry entry{.Name = parts[i], .Patterns = {}};
    if (i + 1 < parts.size()) {
      for (std::string& pattern : Split(parts[i + 1], ';')) {
        if (!pattern.empty()) entry.Patterns.push_back(std::move(pattern));
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string CleanFileName(const std::string& path) {
  // Only '/' separates folders; a backslash is dropped as a disallowed byte, so "C:\x\a.png"
  // becomes "Cxa.png".
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string clean;
  for (const char c : name) {
    if (IsAllowedByte(c)) clean += c;
  }
  return clean;
}

std::optional<std::string> ImportTarget(const std::string& file, const std::string& folder) {
  const std::string name = CleanFileName(file);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return folder + name;
}

void ImportPictures(const std::vector<std::string>& files, const std::string& folder,
                    const std::function<void(int position)>& step,
                    const std::function<void()>& pause) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    step(static_cast<int>(i) + 1);
    if (const auto target = ImportTarget(files[i], folder)) CopyFileByStream(files[i], *target);
    pause();
  }
}

std::string FavouritesFolder(Platform& platform) {
  return ZelkoDataFolder(platform) + "favorites/";
}

}  // namespace zelko
