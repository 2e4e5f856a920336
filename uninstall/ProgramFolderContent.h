#pragma once
// What the uninstaller looks at in the folder it lies in before it deletes anything.

#include <string>
#include <vector>

namespace zelko {

// True when the folder is a Zelko program folder: it holds the program file "Zelko" and the
// folder "ZelkoData/", neither of them a symbolic link. The uninstaller deletes the content of
// the folder it lies in only then, so that a copy started anywhere else destroys nothing.
bool IsProgramFolder(const std::string& folder);

// Names of the folder's subfolders, in the order the file system gives them. Hidden folders
// (names starting with '.') and links to folders are left out; so are plain files. Empty when
// the folder cannot be read.
std::vector<std::string> ListSubfolders(const std::string& folder);

}  // namespace zelko
