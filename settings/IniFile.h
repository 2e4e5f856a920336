#pragma once
// Ini files with the profile semantics the product's files were made for: section and key names
// match without case (ASCII), blanks (space, tab) around names and values are dropped, values
// are bytes and are never re-encoded, lines end in CR LF or LF.
//
// The file is read once into memory and every read works on that copy, so reading hundreds of
// sections costs one file read. Changes are made in memory and saved together; a change
// rewrites only the line of its key and keeps every other line of the file byte for byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace zelko {

class IniFile {
 public:
  // The file's content; a missing or unreadable file reads as an empty one, and so does what
  // is no plain file (a pipe, a device) or is larger than 16 MiB. Never waits for a writer.
  static IniFile Load(const std::string& path);

  const std::string& Path() const { return path_; }

  // The key's value with the blanks around it dropped; the default when the key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // The value as a decimal whole number with an optional sign; an empty value, trailing
  // characters or a number beyond 32 bits give the default.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t default_value) const;
  // ReadInteger with the default 1 or 0; any non-zero number is true.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Change the key in memory. An existing key's line is replaced by "key=value"; a missing key
  // is added after the last key of its section, a missing section at the end of the file.
  // Throws std::invalid_argument for what a line cannot hold: a line break anywhere, '=' in a
  // key or a key starting with '[' (it would read back as something else).
  void SetString(std::string_view section, std::string_view key, std::string_view value);
  void SetInteger(std::string_view section, std::string_view key, std::int32_t value);
  // Written as "1" or "0".
  void SetBool(std::string_view section, std::string_view key, bool value);

  // Writes the content to the path so that an interruption keeps the old file whole. Throws
  // std::system_error when the file cannot be written, and also when it exists but could not
  // be read at load time, so that content never seen is never overwritten.
  void Save() const;

  // The bytes Save writes.
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;    // without its line end
    std::string ending;  // "\r\n", "\n", or empty for a last line without one
  };
  struct Section {
    std::size_t last_key;  // line index after which a new key goes (the header when none)
    std::unordered_map<std::string, std::size_t> keys;  // folded name -> first line
  };

  IniFile(std::string path, std::string_view bytes, std::error_code read_error);
  void Index();
  const Section* FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;

  std::string path_;
  std::error_code read_error_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> section_index_;  // folded name -> first section
};

// Loads the file, changes one key and saves it; throws as IniFile::Save and SetString do.
void WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

}  // namespace zelko
