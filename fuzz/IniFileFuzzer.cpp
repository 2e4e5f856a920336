// The ini reader and writer. The input is a file, optionally preceded by a section, a key and
// a value, each ended by a NUL byte. Whatever the file holds: an unchanged file is written back
// byte for byte, a change is refused whole or reads back after saving and loading again, and
// no other key changes its value.

#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "settings/IniFile.h"

using namespace zelko;

namespace {

constexpr std::size_t kMostQueries = 64;

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string Folded(std::string_view name) {
  std::string folded = Trim(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Names worth asking for: what stands in brackets and before '=' on the file's lines.
std::pair<std::set<std::string>, std::set<std::string>> NamesIn(std::string_view file) {
  std::set<std::string> sections{"Zelko"};
  std::set<std::string> keys{"xpos"};
  for (std::string_view line : fuzz::Split(file, '\n')) {
    if (const auto close = line.rfind(']');
        !line.empty() && line.front() == '[' && close != 0 && close != std::string_view::npos) {
      if (sections.size() < kMostQueries) sections.insert(std::string(line.substr(1, close - 1)));
    } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
      if (keys.size() < kMostQueries) keys.insert(std::string(line.substr(0, equals)));
    }
  }
  return {sections, keys};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces = fuzz::Split(fuzz::Bytes(data, size), '\0', 4);
  const bool with_change = pieces.size() == 4;
  const std::string section(with_change ? pieces[0] : "Zelko");
  const std::string key(with_change ? pieces[1] : "xpos");
  const std::string value(with_change ? pieces[2] : " 12 ");
  const std::string_view file = pieces.back();

  const std::string path = fuzz::ScratchFolder() + "Zelko.ini";
  fuzz::PutFile(path, file);
  IniFile ini = IniFile::Load(path);
  fuzz::Check(ini.Bytes() == file, "an unchanged file is written back byte for byte");
  ini.ReadInteger(section, key, 7);
  ini.ReadBool(section, key, true);

  const auto [sections, keys] = NamesIn(file);
  std::vector<std::pair<std::pair<std::string, std::string>, std::string>> others;
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      if (Folded(s) == Folded(section) && Folded(k) == Folded(key)) continue;
      others.push_back({{s, k}, ini.ReadString(s, k, "\x01missing")});
    }
  }

  try {
    ini.SetString(section, key, value);
  } catch (const std::invalid_argument&) {
    fuzz::Check(ini.Bytes() == file, "a refused change changes nothing");
    return 0;
  }
  ini.Save();
  const IniFile again = IniFile::Load(path);
  fuzz::Check(again.Bytes() == ini.Bytes(), "the saved file is what was written");
  fuzz::Check(again.ReadString(section, key, "\x01missing") == Trim(value),
              "the changed value reads back without its blanks");
  for (const auto& [query, before] : others) {
    fuzz::Check(again.ReadString(query.first, query.second, "\x01missing") == before,
                "a change leaves every other key as it was");
  }
  return 0;
}
