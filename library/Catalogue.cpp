#include "library/Catalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/MyTricks.h"
#include "library/ProgramFolders.h"
#include "library/TextCompare.h"

namespace zelko {

namespace {

constexpr char kOwnListName[] = "owncats.dat";
constexpr char kOwnFolderName[] = "owncats/";
// Folder numbers are drawn from 0 up to, but excluding, this bound.
constexpr int kFolderNumberBound = 9999999;
constexpr int kMaxFolderDraws = 100;

// The lines of a text file without their line ends (CR LF, LF or a lone CR); none for a
// missing file.
std::vector<std::string> ReadLines(const std::string& path) {
  // ReadTextFile puts a CR before every line and keeps no other line end.
  const std::string text = ReadTextFile(path);
  std::vector<std::string> lines;
  std::size_t start = 1;
  while (start <= text.size()) {
    const std::size_t cr = std::min(text.find('\r', start), text.size());
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct DefinitionLine {
  std::size_t depth_marks = 0;
  std::string name;
  std::string folder_part;
};

// "--[Name]folder\part": the name lies between the first '[' and the first ']', the folder
// part is everything after that ']'.
DefinitionLine ParseDefinitionLine(const std::string& line) {
  DefinitionLine parsed;
  parsed.depth_marks = std::min(line.find_first_not_of('-'), line.size());
  const std::size_t open = line.find('[');
  const std::size_t close = line.find(']');
  if (close == std::string::npos) {
    parsed.folder_part = line;
  } else {
    const std::size_t name_start = open == std::string::npos ? 0 : open + 1;
    if (close > name_start) parsed.name = line.substr(name_start, close - name_start);
    parsed.folder_part = line.substr(close + 1);
  }
  std::replace(parsed.folder_part.begin(), parsed.folder_part.end(), '\\', '/');
  return parsed;
}

// Nodes and folders grow together, so that every node has its folder even when loading stops
// half-way.
int AppendCategory(Catalogue& catalogue, CategoryNode node, std::string folder) {
  catalogue.Nodes.push_back(std::move(node));
  catalogue.CategoryFolders.push_back(std::move(folder));
  return static_cast<int>(catalogue.Nodes.size()) - 1;
}

struct OwnLine {
  std::string folder_name;
  std::string name;
};

// "number:Name"; the name may hold further ':'. Without ':' the whole line is the name.
OwnLine ParseOwnLine(const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return {{}, line};
  return {line.substr(0, colon), line.substr(colon + 1)};
}

bool IsFolderNumber(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Makes a new, numbered folder in the own-category folder and gives its number. A number
// whose name is taken is drawn again.
std::string MakeNumberedFolder(const std::string& own_folder,
                               const std::function<int()>& draw_number) {
  for (int attempt = 0; attempt < kMaxFolderDraws; ++attempt) {
    const std::string number = std::to_string(draw_number());
    const std::string folder = own_folder + number;
    if (::mkdir(folder.c_str(), 0777) == 0) return number;
    if (errno != EEXIST) {
      throw std::system_error(errno, std::generic_category(), "cannot create " + folder);
    }
  }
  throw std::system_error(EEXIST, std::generic_category(),
                          "no free folder number in " + own_folder);
}

}  // namespace

std::string ZelkoDataFolder(Platform& platform) {
  return GetDataFolder(platform, "Zelko") + "ZelkoData/";
}

void LoadCatalogue(Platform& platform, Catalogue& catalogue) {
  catalogue = Catalogue{};
  const std::string data_folder = ZelkoDataFolder(platform);
  const std::string exe_data_folder = ProgramFoldersOf(platform.ProgramFile()).ExeDataFolder;
  std::vector<std::string> files = ListFiles(platform, data_folder, "pics.*.def");
  SortNoCase(files);
  for (const std::string& file : files) {
    // The last node added and its ancestors, outermost first; each file starts at the top.
    std::vector<int> branch;
    for (const std::string& line : ReadLines(data_folder + file)) {
      DefinitionLine parsed = ParseDefinitionLine(line);
      if (branch.size() > parsed.depth_marks) branch.resize(parsed.depth_marks);
      const int parent = branch.empty() ? -1 : branch.back();
      std::string folder = (parent < 0 ? exe_data_folder : catalogue.CategoryFolders[parent]) +
                           parsed.folder_part + "/";
      const int depth = static_cast<int>(branch.size());
      branch.push_back(
          AppendCategory(catalogue, {std::move(parsed.name), depth, parent}, std::move(folder)));
      catalogue.LastBuiltInIndex = branch.back();
    }
  }
  LoadOwnCategories(platform, catalogue);
}

void LoadOwnCategories(Platform& platform, Catalogue& catalogue) {
  const std::string data_folder = ZelkoDataFolder(platform);
  const std::string own_folder = data_folder + kOwnFolderName;
  for (const std::string& line : ReadLines(data_folder + kOwnListName)) {
    OwnLine own = ParseOwnLine(line);
    AppendCategory(catalogue, {std::move(own.name), 0, -1},
                   own.folder_name.empty() ? own_folder : own_folder + own.folder_name + "/");
  }
}

int RandomFolderNumber() {
  std::random_device seed;
  std::mt19937 generator(seed());
  return std::uniform_int_distribution<int>(0, kFolderNumberBound - 1)(generator);
}

bool IsOwnCategory(const Catalogue& catalogue, int index) {
  return index > catalogue.LastBuiltInIndex;
}

void AddOwnCategory(Platform& platform, Catalogue& catalogue, const std::string& name,
                    const std::function<int()>& draw_number) {
  if (name.find_first_of("\r\n") != std::string::npos) {
    throw std::invalid_argument("a category name must not hold a line break");
  }
  const std::string data_folder = ZelkoDataFolder(platform);
  const std::string number = MakeNumberedFolder(data_folder + kOwnFolderName, draw_number);
  const std::string list = data_folder + kOwnListName;
  std::error_code ec;
  if (!std::filesystem::exists(list, ec)) {
    throw std::system_error(ENOENT, std::generic_category(), "cannot open " + list);
  }
  // Rewritten whole: an interruption keeps the old list, and a last line without its line end
  // cannot swallow the new one.
  std::vector<std::string> lines = ReadLines(list);
  lines.push_back(number + ":" + name);
  WriteFileAtomically(list, JoinLines(lines));
  LoadCatalogue(platform, catalogue);
}

void RemoveOwnCategory(Platform& platform, Catalogue& catalogue, int index) {
  const std::string data_folder = ZelkoDataFolder(platform);
  const std::string list = data_folder + kOwnListName;
  std::vector<std::string> lines = ReadLines(list);
  // The line of the category in the list, counted from 0.
  const long line = static_cast<long>(index) - catalogue.LastBuiltInIndex - 1;
  if (line < 0 || line >= static_cast<long>(lines.size())) {
    throw std::out_of_range("no own category at index " + std::to_string(index));
  }
  const std::string folder_name = ParseOwnLine(lines[line]).folder_name;
  lines.erase(lines.begin() + line);
  WriteFileAtomically(list, JoinLines(lines));

  // Only a numbered folder inside the own-category folder is ever deleted: a line without a
  // number (or with a path in its place) loses its line and nothing else.
  const std::string folder = data_folder + kOwnFolderName + folder_name + "/";
  if (IsFolderNumber(folder_name) && FolderExists(folder)) DeleteFolderTree(platform, folder);
  LoadCatalogue(platform, catalogue);
}

}  // namespace zelko
