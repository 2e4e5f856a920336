/*
 * Reads, writes and removes a per-user autostart entry, a desktop-entry file named after the entry
 * in the given folder. Writing turns a command into the Exec value by splitting it into program
 * path and arguments, quoting each argument where needed, and escaping the line for the key-file
 * format. CommandOfExecValue reverses these steps when reading. Reading looks only at the [Desktop
 * Entry] group and reports no autostart when the entry is switched off.
 */
#include "platform/x11/AutostartEntry.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/AtomicFile.h"
#include "platform/x11/UserFolders.h"

namespace zelko::x11 {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
// Characters that make the desktop-entry format quote an argument.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside a quoted argument.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// True only for an existing regular file; stat follows symbolic links, so a link to a file counts.
bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The program path and the arguments of a command; see the header.
std::vector<std::string> SplitCommand(const std::string& command) {
  // The program path is the longest space-ended prefix that names an existing file; without one,
  // the first space ends it. E.g. with "/opt/my app/run" existing, "/opt/my app/run -x" splits
  // into "/opt/my app/run" and "-x". The rest splits at each single space, so two spaces in a row
  // give an empty argument.
  std::size_t program_end = command.find(' ');
  for (std::size_t end = command.size(); end != std::string::npos && end > 0;
       end = command.rfind(' ', end - 1)) {
    if (IsFile(command.substr(0, end))) {
      program_end = end;
      break;
    }
  }
  std::vector<std::string> words = {command.substr(0, program_end)};
  while (program_end != std::string::npos) {
    const std::size_t start = program_end + 1;
    program_end = command.find(' ', start);
    words.push_back(command.substr(start, program_end - start));
  }
  return words;
}

// Doubles each '%' first, then returns the text bare unless it is empty or holds a reserved
// character. Otherwise it is wrapped in double quotes with '"', '`', '$' and '\' backslashed; e.g.
// "50% off" becomes "50%% off" inside quotes.
std::string QuoteArgument(const std::string& argument) {
  std::string plain;
  for (const char ch : argument) {
    plain += ch;
    if (ch == '%') plain += '%';  // a literal percent sign, not a field code
  }
  if (!plain.empty() && plain.find_first_of(kReserved) == std::string::npos) return plain;
  std::string quoted = "\"";
  for (const char ch : plain) {
    if (kEscapedInQuotes.find(ch) != std::string_view::npos) quoted += '\\';
    quoted += ch;
  }
  return quoted + '"';
}

// The string escapes of the key-file format.
std::string EscapeString(const std::string& text) {
  // Each backslash is doubled so the backslashes added by quoting survive the key-file reading
  // that UnescapeString performs.
  std::string escaped;
  for (const char ch : text) {
    switch (ch) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += ch;
    }
  }
  return escaped;
}

// Also turns \s into a space; an unknown escape and a lone trailing backslash are kept as written.
std::string UnescapeString(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    switch (text[++i]) {
      case 's':
        plain += ' ';
        break;
      case 'n':
        plain += '\n';
        break;
      case 't':
        plain += '\t';
        break;
      case 'r':
        plain += '\r';
        break;
      case '\\':
        plain += '\\';
        break;
      default:
        plain += '\\';
        plain += text[i];
    }
  }
  return plain;
}

std::string EntryPath(const std::string& folder, const std::string& name) {
  const std::string file = name + ".desktop";
  if (!IsPlainFileName(file)) throw std::runtime_error("invalid autostart name: " + name);
  return folder + file;
}

// Strips spaces and tabs at both ends and a carriage return at the end as well, so files with CRLF
// line ends read the same.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string ExecValueOfCommand(const std::string& command) {
  std::string line;
  for (const std::string& word : SplitCommand(command)) {
    if (!line.empty()) line += ' ';
    line += QuoteArgument(word);
  }
  return EscapeString(line);
}

// Splits the unescaped line at spaces, reading a double-quoted word up to the next quote with its
// quoting backslashes removed. Each "%%" then becomes '%', and the words are joined with single
// spaces.
std::string CommandOfExecValue(const std::string& value) {
  const std::string line = UnescapeString(value);
  std::string command;
  std::size_t i = 0;
  bool first = true;
  while (i < line.size()) {
    if (!first) command += ' ';
    first = false;
    std::string word;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() &&
            kEscapedInQuotes.find(line[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += line[i];
      }
      // Steps past the closing quote; for an unclosed quote this moves i beyond the line's end,
      // which ends the outer loop.
      ++i;  // the closing quote
    } else {
      for (; i < line.size() && line[i] != ' '; ++i) word += line[i];
    }
    for (std::size_t p = 0; p < word.size(); ++p) {
      command += word[p];
      if (word[p] == '%' && p + 1 < word.size() && word[p + 1] == '%') ++p;
    }
    // Only one separating space is skipped, so a further space yields an empty word, matching the
    // empty arguments SplitCommand produces.
    if (i < line.size() && line[i] == ' ') ++i;
  }
  return command;
}

std::optional<std::string> ReadAutostartEntry(const std::string& folder, const std::string& name) {
  // An invalid name reads as no entry here instead of reaching the throw in EntryPath.
  if (!IsPlainFileName(name + ".desktop")) return std::nullopt;
  std::ifstream in(EntryPath(folder, name), std::ios::binary);
  if (!in) return std::nullopt;
  std::optional<std::string> command;
  bool in_group = false;
  std::string line;
  while (std::getline(in, line)) {
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    // A group header decides whether the following keys count; a later group ends [Desktop Entry].
    if (text[0] == '[') {
      in_group = text == kGroup;
      continue;
    }
    const auto equals = text.find('=');
    if (!in_group || equals == std::string::npos) continue;
    const std::string key = Trimmed(std::string_view(text).substr(0, equals));
    const std::string value = Trimmed(std::string_view(text).substr(equals + 1));
    // A later Exec line replaces an earlier one.
    if (key == "Exec") command = CommandOfExecValue(value);
    // Switched off by the user in the desktop's settings: no autostart.
    if ((key == "Hidden" && value == "true") ||
        (key == "X-GNOME-Autostart-enabled" && value == "false")) {
      // A switch-off key anywhere in the group wins, whether it comes before or after Exec.
      return std::nullopt;
    }
  }
  // An entry without Exec still counts as present and yields the empty command.
  return command.value_or(std::string());
}

void WriteAutostartEntry(const std::string& folder, const std::string& name,
                         const std::string& command) {
  const std::string path = EntryPath(folder, name);
  std::error_code error;
  // Creates the folder and any missing parents; an existing folder is no error.
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create " + folder + ": " + error.message());
  // Name is escaped like the Exec value, and the entry is written as enabled, replacing any
  // switch-off in an older file.
  const std::string entry = std::string(kGroup) +
                            "\n"
                            "Type=Application\n"
                            "Name=" +
                            EscapeString(name) + "\nExec=" + ExecValueOfCommand(command) +
                            "\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n";
  WriteFileAtomically(path, entry);
}

void RemoveAutostartEntry(const std::string& folder, const std::string& name) {
  std::error_code error;
  // A missing file sets no error, since remove then just reports false, so removing an absent
  // entry succeeds; an invalid name still throws from EntryPath.
  std::filesystem::remove(EntryPath(folder, name), error);
  if (error) throw std::runtime_error("cannot remove the autostart entry: " + error.message());
}

}  // namespace zelko::x11
