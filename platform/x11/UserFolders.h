#pragma once
// The current user's folders on a Linux desktop, after the XDG base-directory rules. Every
// call reads the environment afresh. Folder paths end in '/'.

#include <optional>
#include <string>

namespace zelko::x11 {

// $XDG_DATA_HOME when it is absolute, else $HOME/.local/share; created when missing.
// Nothing when neither is usable.
std::optional<std::string> LocalAppDataFolder();

// $XDG_CONFIG_HOME/autostart when it is absolute, else $HOME/.config/autostart (not
// created). Nothing when neither is usable.
std::optional<std::string> AutostartFolder();

// A folder only this user can enter, for the lock files and atoms that the user's programs
// share: $XDG_RUNTIME_DIR/zelko, else /tmp/zelko-<uid>. Created when missing. Nothing when
// it cannot be made or is not safely ours (another owner, a symbolic link, open to others).
std::optional<std::string> RuntimeFolder();

// Makes or checks such a private folder; false when it is not safely ours.
bool EnsurePrivateFolder(const std::string& path);

// Full path of the running program file; empty when the system does not tell.
std::string ProgramFile();

// Whether the name can stand as a single file name (not empty, no '/', not "." or "..",
// no NUL, at most 255 bytes).
bool IsPlainFileName(const std::string& name);

}  // namespace zelko::x11
