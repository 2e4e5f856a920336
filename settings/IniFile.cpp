#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <stdexcept>

#include "app/AtomicFile.h"
#include "app/MyTricksDescriptor.h"

namespace zelko {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Names compare without case; folding ASCII letters is what the files need.
std::string Fold(std::string_view name) {
  std::string folded(Trim(name));
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The name inside "[name]", or nothing when the line is no section header.
std::optional<std::string_view> SectionName(std::string_view text) {
  const std::string_view line = Trim(text);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key name and value of "name = value"; nothing when the line has no '='.
std::optional<std::pair<std::string_view, std::string_view>> KeyAndValue(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// Settings and definition lists are a few kilobytes; a file beyond this is none of them.
constexpr off_t kMostIniFileBytes = off_t{16} << 20;

// Opened without waiting, so that a pipe in the file's place cannot stop the program; read only
// when it is a plain file of sensible size, so that a device cannot fill the memory.
std::string ReadWholeFile(const std::string& path, std::error_code& error) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (!file.valid() || ::fstat(file.get(), &info) != 0) {
    error.assign(errno, std::generic_category());
    return {};
  }
  if (!S_ISREG(info.st_mode) || info.st_size > kMostIniFileBytes) {
    error = std::make_error_code(S_ISREG(info.st_mode) ? std::errc::file_too_large
                                                       : std::errc::invalid_argument);
    return {};
  }
  std::string bytes;
  char buffer[65536];
  while (static_cast<off_t>(bytes.size()) <= kMostIniFileBytes) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      error.assign(errno, std::generic_category());
      return {};
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  error = std::make_error_code(std::errc::file_too_large);  // it grew while being read
  return {};
}

void Require(bool condition, const char* what) {
  if (!condition) throw std::invalid_argument(what);
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of(kLineEnd) != text.npos;
}

}  // namespace

IniFile IniFile::Load(const std::string& path) {
  std::error_code error;
  std::string bytes = ReadWholeFile(path, error);
  return IniFile(path, bytes, error);
}

IniFile::IniFile(std::string path, std::string_view bytes, std::error_code read_error)
    : path_(std::move(path)), read_error_(read_error) {
  while (!bytes.empty()) {
    const auto newline = bytes.find('\n');
    if (newline == std::string_view::npos) {
      lines_.push_back({std::string(bytes), ""});
      break;
    }
    const bool crlf = newline > 0 && bytes[newline - 1] == '\r';
    const std::size_t text_end = crlf ? newline - 1 : newline;
    lines_.push_back({std::string(bytes.substr(0, text_end)), crlf ? "\r\n" : "\n"});
    bytes.remove_prefix(newline + 1);
  }
  Index();
}

// Rebuilds the lookup tables from the lines. Lines before the first section belong to no
// section; the first of several equal sections or keys is the one that counts.
void IniFile::Index() {
  sections_.clear();
  section_index_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i].text)) {
      sections_.push_back({i, {}});
      section_index_.try_emplace(Fold(*name), sections_.size() - 1);
    } else if (const auto key = KeyAndValue(lines_[i].text); key && !sections_.empty()) {
      sections_.back().keys.try_emplace(Fold(key->first), i);
      sections_.back().last_key = i;
    }
  }
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  const auto found = section_index_.find(Fold(section));
  return found == section_index_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
  const Section* found_section = FindSection(section);
  if (found_section == nullptr) return std::nullopt;
  const auto found = found_section->keys.find(Fold(key));
  if (found == found_section->keys.end()) return std::nullopt;
  return found->second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  const auto line = FindKey(section, key);
  if (!line) return std::string(default_value);
  return std::string(KeyAndValue(lines_[*line].text)->second);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t default_value) const {
  const std::string text = ReadString(section, key, "");
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    // from_chars would take a second sign after the '+'.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return default_value;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return default_value;
  return value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  Require(!HasLineBreak(section) && !HasLineBreak(key) && !HasLineBreak(value),
          "ini names and values cannot hold line breaks");
  Require(key.find('=') == key.npos, "an ini key cannot hold '='");
  Require(!Trim(key).starts_with('['), "an ini key cannot start with '['");

  if (const auto line = FindKey(section, key)) {
    // The key keeps the spelling it has in the file.
    const std::string name(KeyAndValue(lines_[*line].text)->first);
    lines_[*line] = {name + "=" + std::string(value), std::string(kLineEnd)};
    return;  // no line was added or removed, the index stays valid
  }

  Line key_line{std::string(Trim(key)) + "=" + std::string(value), std::string(kLineEnd)};
  if (const Section* found = FindSection(section)) {
    const std::size_t after = found->last_key;
    if (lines_[after].ending.empty()) lines_[after].ending = kLineEnd;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(key_line));
  } else {
    if (!lines_.empty()) {
      if (lines_.back().ending.empty()) lines_.back().ending = kLineEnd;
      // A blank line keeps the new section apart from the one before it.
      if (!Trim(lines_.back().text).empty()) lines_.push_back({"", std::string(kLineEnd)});
    }
    lines_.push_back({"[" + std::string(Trim(section)) + "]", std::string(kLineEnd)});
    lines_.push_back(std::move(key_line));
  }
  Index();
}

void IniFile::SetInteger(std::string_view section, std::string_view key, std::int32_t value) {
  SetString(section, key, std::to_string(value));
}

void IniFile::SetBool(std::string_view section, std::string_view key, bool value) {
  SetString(section, key, value ? "1" : "0");
}

std::string IniFile::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line.ending;
  }
  return bytes;
}

void IniFile::Save() const {
  if (read_error_ && read_error_ != std::errc::no_such_file_or_directory) {
    throw std::system_error(read_error_, "cannot read " + path_ + ", so it is not rewritten");
  }
  WriteFileAtomically(path_, Bytes());
}

void WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
  IniFile file = IniFile::Load(path);
  file.SetString(section, key, value);
  file.Save();
}

}  // namespace zelko
