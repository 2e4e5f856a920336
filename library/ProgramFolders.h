#pragma once
// Where the read-only library data installed with the program lies, derived from the program
// file's full path alone.

#include <string>

namespace zelko {

struct ProgramFolders {
  std::string ExeFolder;       // the program file's folder, ending in '/'
  std::string ExeDataFolder;   // ExeFolder + "ZelkoData/": built-in categories, "base.dat"
  std::string TemplateFolder;  // ExeDataFolder + "data/": "template.tpl" and its graphics
};

// Pure string work; nothing checks that the folders exist. A bare file name gives "./".
ProgramFolders ProgramFoldersOf(const std::string& program_file);

}  // namespace zelko
