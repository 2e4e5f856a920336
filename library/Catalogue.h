#pragma once
// The category catalogue as data: the category tree in depth-first order with one folder per
// node, built from the category definition files and the own-category list in the data folder.
// Windows fill their trees from Nodes, so both trees of the program show the same categories
// under the same absolute indices.
//
// Definition files "pics.*.def" (in the data folder's "ZelkoData/", read in case-insensitive
// name order): one category per line, "--[Name]folder part". The leading '-' count is the
// depth; the folder part is relative to the parent's folder (top level: ExeDataFolder), and a
// backslash in it separates folders. Each file starts again at the top level.
// Own-category list "owncats.dat": lines "number:Name"; the category's pictures lie in
// "ZelkoData/owncats/number/". Own categories are top-level and follow the built-in ones.

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace zelko {

struct CategoryNode {
  std::string Name;  // display name, bytes as in the file (Windows-1252)
  int Depth = 0;     // 0 = top level
  int Parent = -1;   // absolute index of the parent node, -1 at top level
};

struct Catalogue {
  std::vector<CategoryNode> Nodes;           // depth-first order; index = absolute index
  std::vector<std::string> CategoryFolders;  // entry i: folder of node i, ending in '/'
  int LastBuiltInIndex = -1;                 // last built-in category; -1 when there is none
};

// D + "ZelkoData/", where the catalogue files, the own categories and the page file live.
std::string ZelkoDataFolder(Platform& platform);

// Rebuilds the catalogue from the definition files and the own-category list. Throws
// std::system_error when a definition file or the list cannot be read; the catalogue then holds
// the categories read so far, with Nodes and CategoryFolders of equal length and
// LastBuiltInIndex covering the built-in ones among them.
void LoadCatalogue(Platform& platform, Catalogue& catalogue);

// Appends the own categories of "owncats.dat" (nothing when it is missing). A line without ':'
// is a category named by the whole line whose folder is the owncats folder itself.
void LoadOwnCategories(Platform& platform, Catalogue& catalogue);

bool IsOwnCategory(const Catalogue& catalogue, int index);

// A random folder number for a new own category, from 0 to 9999998.
int RandomFolderNumber();

// Creates an own category: a new numbered folder in "ZelkoData/owncats/" and the line
// "number:name" at the end of "owncats.dat", then reloads the catalogue. Throws
// std::invalid_argument for a name holding a line break (nothing is made) and
// std::system_error when the folder cannot be made (nothing is written) or when "owncats.dat"
// is missing or cannot be rewritten (the new folder stays, without a line). A folder number
// that is taken already is drawn again.
// The folder number is drawn by draw_number, a number from 0 to 9999998.
void AddOwnCategory(Platform& platform, Catalogue& catalogue, const std::string& name,
                    const std::function<int()>& draw_number = RandomFolderNumber);

// Removes the own category at the absolute index: its line of "owncats.dat" (rewritten
// atomically) and its picture folder, then reloads the catalogue. Only a folder inside
// "ZelkoData/owncats/" named by the line's decimal number is ever deleted; a missing folder
// does not stop the removal. Throws std::out_of_range when the index is no own category of
// the list as it is on disk, std::system_error when the list cannot be rewritten (then nothing
// is deleted).
void RemoveOwnCategory(Platform& platform, Catalogue& catalogue, int index);

}  // namespace zelko
