/*
 * Gives all fuzz targets one scratch folder per process, made on first use with mkdtemp and
 * removed by an atexit handler. FreshFolder, PutFile and the targets build their paths below it.
 * Check, and any failed scratch write, abort the process so that libFuzzer keeps the input.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zelko::fuzz {

namespace {

void RemoveScratchFolder();

std::string MakeScratchFolder() {
  // mkdtemp overwrites the six X's in place through pattern.data(); with no folder no target can
  // run, hence the abort.
  std::string pattern = (std::filesystem::temp_directory_path() / "zelko-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("zelko fuzz: no scratch folder");
    std::abort();
  }
  return pattern + "/";
}

void RemoveScratchFolder() {
  std::error_code ignored;
  // Errors are ignored because nothing can be done about them at exit; the folder may simply be
  // left behind.
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "zelko fuzz: property violated: %s\n", what);
  std::abort();
}

const std::string& ScratchFolder() {
  // Never destroyed, so that it is still there when the removal runs at exit.
  static const std::string* folder = [] {
    const auto* made = new std::string(MakeScratchFolder());
    // Registered only once the folder exists, so the removal never runs without one.
    std::atexit(RemoveScratchFolder);
    return made;
  }();
  return *folder;
}

std::string FreshFolder(const std::string& name) {
  const std::string folder = ScratchFolder() + name + "/";
  std::error_code ignored;
  // Removing a folder that does not exist is no error, so the first call just creates it.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  return folder;
}

void PutFile(const std::string& path, std::string_view bytes) {
  // The parent of "a/b.txt" is "a"; trunc drops any earlier content.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "the scratch file can be written");
}

std::string GetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string_view> Split(std::string_view input, char separator, std::size_t limit) {
  std::vector<std::string_view> pieces;
  // Split("a\0b\0c\0d", '\0', 3): "a" and "b" are cut off, then 3 < 3 fails and "c\0d" is the last
  // piece. With a limit of 0 or 1, or with no separator, the whole input is one piece, and an
  // empty input gives one empty piece.
  while (pieces.size() + 1 < limit) {
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  pieces.push_back(input);
  return pieces;
}

}  // namespace zelko::fuzz
