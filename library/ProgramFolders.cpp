/*
 * Splits the program path at its last '/' and appends fixed subfolder names. For example,
 * "/opt/z/zelko" gives "/opt/z/", then "/opt/z/ZelkoData/" and "/opt/z/ZelkoData/data/".
 */
#include "library/ProgramFolders.h"

namespace zelko {

ProgramFolders ProgramFoldersOf(const std::string& program_file) {
  ProgramFolders folders;
  const auto slash = program_file.rfind('/');
  folders.ExeFolder = slash == std::string::npos ? "./" : program_file.substr(0, slash + 1);
  folders.ExeDataFolder = folders.ExeFolder + "ZelkoData/";
  folders.TemplateFolder = folders.ExeDataFolder + "data/";
  return folders;
}

}  // namespace zelko
