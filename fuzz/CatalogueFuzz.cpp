/*
 * Prepares the folders the catalogue fuzzers write into and checks the tree that a load gives. The
 * constructor empties "catalogue/" below the scratch folder, so each input starts with no files
 * left by the one before. The platform's two paths are set first because the data folder, the
 * program's data folder and the own-category folder are all derived from them. CheckCatalogue then
 * walks the nodes in index order and aborts on the first property that fails.
 */
#include "fuzz/CatalogueFuzz.h"

#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "library/ProgramFolders.h"

namespace zelko::fuzz {

CatalogueFolders::CatalogueFolders() {
  const std::string root = FreshFolder("catalogue");
  platform.local_app_data = root + "appdata/";
  platform.program_file = root + "program/Zelko";
  data = ZelkoDataFolder(platform);
  exe_data = ProgramFoldersOf(platform.program_file).ExeDataFolder;
  own = data + "owncats/";
  // Both folders exist even when an input puts no file into them.
  std::filesystem::create_directories(own);
  std::filesystem::create_directories(exe_data);
}

void CheckCatalogue(const Catalogue& catalogue, const CatalogueFolders& folders) {
  const int count = static_cast<int>(catalogue.Nodes.size());
  // Checked before the loop, which reads CategoryFolders[i] for every node index.
  Check(catalogue.CategoryFolders.size() == catalogue.Nodes.size(), "every node has its folder");
  // -1 stands for no built-in category; three built-in nodes give 2.
  Check(catalogue.LastBuiltInIndex >= -1 && catalogue.LastBuiltInIndex < count,
        "the last built-in index lies in the tree");
  for (int i = 0; i < count; ++i) {
    const CategoryNode& node = catalogue.Nodes[i];
    const std::string& folder = catalogue.CategoryFolders[i];
    Check(!folder.empty() && folder.back() == '/', "a category folder ends in '/'");
    if (node.Parent < 0) {
      Check(node.Depth == 0, "a node without parent is at the top");
    } else {
      // Because Check aborts when this fails, the Nodes[node.Parent] lookup below is always in
      // range.
      Check(node.Parent < i, "a parent comes before its child");
      Check(node.Depth == catalogue.Nodes[node.Parent].Depth + 1, "a child is one level down");
    }
    // Indices 0 to LastBuiltInIndex are built in; every later one is an own category.
    if (i <= catalogue.LastBuiltInIndex) {
      Check(folder.starts_with(folders.exe_data), "built-in folders lie in the program folder");
    } else {
      Check(node.Parent < 0, "own categories are at the top");
      Check(folder.starts_with(folders.own), "own folders lie in the own-category folder");
    }
    Check(node.Name.find_first_of("\r\n") == std::string::npos, "a name is one line");
  }
}

}  // namespace zelko::fuzz
