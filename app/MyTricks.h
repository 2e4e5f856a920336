#pragma once
// Small utilities every part of the program leans on: where the per-user data lives, which
// copy of a data file to use, first-run copying of default files, folder listing and deletion,
// text-file helpers, a download into a file, the autostart entry and opening things with the
// user's programs. Nothing here keeps state: every call looks at the file system afresh.
//
// Folder paths end in '/'. Operations that process window messages while they work do so
// through Platform::ProcessMessages.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace zelko {

// The per-user data folder of the application: the local application-data folder followed by
// "Quendel/" and the name and '/'; without such a folder, the program folder followed by the
// name and '/'. The empty name gives the maker folder itself.
std::string GetDataFolder(Platform& platform, const std::string& name);

// The folder of the running program file, ending in '/'.
std::string ProgramFolder(Platform& platform);

// The data folder's copy of the file if it exists, else the program folder's if that exists,
// else the data folder's path. File names match without case; the data folder path keeps the
// spelling given.
std::string FindDataFile(Platform& platform, const std::string& name, const std::string& file);

// Creates the maker folder and the application's data folder (one level each) where missing,
// and first the per-user base folder itself when a fresh account lacks it. True when every
// creation succeeded; each step runs even when an earlier one failed.
bool CreateDataFolder(Platform& platform, const std::string& name);

// CreateDataFolder, then copies each listed file from the program folder into the data folder
// when the program folder has it and the data folder lacks it (both looked up without case).
// Never replaces a file, and a copy appears under its name only when complete. A subfolder
// named in an entry must already exist. Returns the result of CreateDataFolder.
bool MigrateDefaultFiles(Platform& platform, const std::string& name,
                         const std::vector<std::string>& files);

// Deletes the application's data folder with all its content; reports nothing.
void RemoveDataFolder(Platform& platform, const std::string& name);

// True when the path exists and is a folder (a trailing '/' is allowed).
bool FolderExists(const std::string& path);

// Deletes the folder and everything below it. Symbolic links are removed, never followed (a
// link given as the folder is removed itself); "/" and mount points are emptied but never
// removed themselves. A plain file or a missing path is left alone. Read-only entries go all
// the same. Stops silently at the first failure; processes messages per entry.
void DeleteFolderTree(Platform& platform, const std::string& folder);

// Names of the files (not folders) in the folder that match the mask ("*.gif", "pics.*.def"),
// compared without case; a link to a file counts. Empty when nothing matches or the folder is
// missing. Processes messages while it lists: after the first matching entry, then again
// whenever a few milliseconds have passed, so that a folder of thousands of files keeps the
// windows responsive without paying a message round per file.
std::vector<std::string> ListFiles(Platform& platform, const std::string& folder,
                                   const std::string& mask);

// ListFiles for each mask in turn, the results one after the other, from a single pass over
// the folder: the same names in the same order as separate calls would give.
std::vector<std::string> ListFiles(Platform& platform, const std::string& folder,
                                   const std::vector<std::string>& masks);

// Each line of the file preceded by a CR, without line ends; empty for a missing file.
// Throws std::system_error when an existing file cannot be read.
std::string ReadTextFile(const std::string& path);

// Replaces the file by the text followed by CR LF. Throws std::system_error on failure.
void WriteTextFile(const std::string& path, const std::string& text);

// Creates the file holding exactly the text when it does not exist; otherwise does nothing.
// Throws std::system_error on failure.
void WriteTextFileOnce(const std::string& path, const std::string& text);

// Sum of the sizes of the entries matching the path mask (last component, without case), as a
// 32-bit signed number that wraps around; folders count 0.
std::int32_t TotalFileSize(const std::string& path_mask);

// Downloads an http or https address into the target file, processing messages meanwhile.
// The target is replaced only by a complete transfer with a 2xx status; a transfer that fails
// (network, status, a size over 16 MiB, a time-out, a bad certificate) leaves an empty target.
// Returns true; throws std::system_error when the target cannot be written.
bool DownloadFile(Platform& platform, const std::string& url, const std::string& target);

// True when the autostart entry exists and its command is longer than 2 characters. Errors
// of reading the entry reach the caller.
bool AutostartExists(Platform& platform, const std::string& name);

// Writes (enable) or removes the autostart entry; every error is swallowed.
void SetAutostart(Platform& platform, const std::string& name, const std::string& command,
                  bool enable);

// Opens an existing file with the user's program for it; nothing when the file is missing.
void ShellOpenFile(Platform& platform, const std::string& path);

// Opens a document, web address or "mailto:" address with the user's program.
void ShellOpen(Platform& platform, const std::string& target);

}  // namespace zelko
