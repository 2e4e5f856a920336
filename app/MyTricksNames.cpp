/*
 * Compares and matches file names without regard to ASCII case, and finds an existing file whose
 * name is spelled in any case. MatchesMask walks the name and the mask side by side, remembering
 * the last '*' so it can retry from there. FindFileNoCase tries the path as given first and only
 * then scans its folder, testing each entry with EqualsNoCase.
 */
#include "app/MyTricksNames.h"

#include <filesystem>
#include <system_error>

namespace zelko {

namespace {

// Only ASCII letters fold; bytes of multi-byte UTF-8 characters pass unchanged, so non-ASCII
// letters still compare with case.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*.*") mask = "*";
  // Greedy matching with one backtrack point: the last '*' seen absorbs one more character
  // whenever the rest fails to match.
  std::size_t n = 0, m = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // Example: name "ab.txt" with mask "*.txt": the star is recorded with star_n 0; '.' fails
      // against 'a' and then 'b', so n moves to 1 and then 2, where ".txt" matches to the end.
      star = m++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // An empty mask matches only an empty name, because any character of the name then reaches the
  // false branch.
  return m == mask.size();
}

std::optional<std::string> FindFileNoCase(const std::string& path) {
  // The exact spelling is returned without scanning the folder.
  if (IsRegularFile(path)) return path;
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string wanted = path.substr(folder.size());
  // A path ending in '/' names no file.
  if (wanted.empty()) return std::nullopt;
  std::optional<std::string> best;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The cheap name tests come before the file-system check; a directory or a broken link spelled
    // alike is skipped.
    if (EqualsNoCase(name, wanted) && (!best || name < *best) && IsRegularFile(it->path())) {
      best = name;
    }
  }
  if (!best) return std::nullopt;
  return folder + *best;
}

}  // namespace zelko
