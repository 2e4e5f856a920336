#pragma once
// The autostart entry of the desktop: a desktop-entry file "<name>.desktop" in the user's
// autostart folder, whose Exec line is the stored command.
//
// The command is a program path followed by arguments, as the Windows Run value holds it:
// the path may contain blanks and is not quoted. It is split into the longest leading part
// that names an existing file (else the first word) and the blank-separated arguments, and
// each is quoted as the desktop-entry format asks.

#include <optional>
#include <string>

namespace zelko::x11 {

// The Exec value (with the format's string escapes) that runs the command.
std::string ExecValueOfCommand(const std::string& command);
// The command an Exec value runs, its arguments joined with blanks.
std::string CommandOfExecValue(const std::string& value);

// The command of the entry; nothing when there is no entry or it is switched off.
std::optional<std::string> ReadAutostartEntry(const std::string& folder, const std::string& name);
// Writes the entry atomically, creating the folder; throws std::runtime_error on failure.
void WriteAutostartEntry(const std::string& folder, const std::string& name,
                         const std::string& command);
// Removes the entry if there is one; throws std::runtime_error when it cannot be removed.
void RemoveAutostartEntry(const std::string& folder, const std::string& name);

}  // namespace zelko::x11
