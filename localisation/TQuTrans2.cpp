#include "localisation/TQuTrans2.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/MyTricks.h"
#include "app/MyTricksDescriptor.h"

namespace zelko {

namespace {

constexpr int kLastLanguageNumber = 100;
constexpr char kEndOfFileMark = 26;

const std::string kNoText;

// A language file holds a few kilobytes of texts. Reading stops after this many bytes, so that
// a huge file, or a device in its place, cannot take the memory or the time.
constexpr std::size_t kMostLanguageFileBytes = std::size_t{16} << 20;
// The display name is the second line; this much of the file's start holds it.
constexpr std::size_t kLanguageNameBytes = std::size_t{64} << 10;

// The file's first bytes, up to the limit, or nothing when it does not exist; `cut` tells
// whether the file goes on beyond them. Any other failure throws, so that a file that is there
// but unreadable is not mistaken for a missing one.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t limit, bool& cut) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw std::system_error(errno, std::generic_category(), "cannot open " + path);
  }
  std::string bytes;
  char buffer[65536];
  while (bytes.size() <= limit) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  cut = bytes.size() > limit;
  if (cut) bytes.resize(limit);
  return bytes;
}

// Lines of a language file: each ends at CR LF or a lone CR; a lone LF belongs to the line;
// byte 26 ends the text.
class LanguageLines {
 public:
  explicit LanguageLines(std::string_view bytes)
      : rest_(bytes.substr(0, bytes.find(kEndOfFileMark))) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t cr = rest_.find('\r');
    if (cr == std::string_view::npos) {
      line = rest_;
      rest_ = {};
      return true;
    }
    line = rest_.substr(0, cr);
    std::size_t end = cr + 1;
    if (end < rest_.size() && rest_[end] == '\n') ++end;
    rest_.remove_prefix(end);
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace

int SectionNumber(std::string_view line) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return -1;
  const std::string_view inside = line.substr(1, line.size() - 2);
  if (inside == "END") return kLastTextNumber;
  // Plain decimal digits only: no sign, blank or other notation.
  if (inside.front() < '0' || inside.front() > '9') return -1;
  int number = 0;
  const auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), number);
  if (error != std::errc() || end != inside.data() + inside.size()) return -1;
  return number;
}

void LoadLanguageFile(QuTrans2& table, const std::string& path) {
  table.Texts.assign(kLastTextNumber + 1, std::string());
  table.LanguageName.clear();
  bool cut = false;
  const std::optional<std::string> bytes = ReadFileStart(path, kMostLanguageFileBytes, cut);
  if (!bytes) return;

  int current = 0;
  std::string collected;
  bool starts_text = true;
  LanguageLines lines(*bytes);
  std::string_view line;
  while (lines.Next(line)) {
    const int number = SectionNumber(line);
    if (number < 0) {
      if (!starts_text) collected += '\r';
      collected += line;
      starts_text = false;
      continue;
    }
    // A section numbered above the table has nowhere to go: its text is dropped.
    if (current <= kLastTextNumber) {
      if (table.LanguageName.empty()) table.LanguageName = collected;
      table.Texts[current] = std::move(collected);
    }
    current = number;
    collected.clear();
    starts_text = true;
  }
  if (cut) {
    throw std::system_error(
        EFBIG, std::generic_category(),
        path + " is larger than a language file can be; only its start was read");
  }
}

std::string LanguageFileName(const std::string& app_name, int number) {
  return app_name + ".t0" + std::to_string(number);
}

void Translator::InitTranslation(const std::string& app_name) {
  app_name_ = app_name;
  translation_ = std::make_unique<QuTrans2>();
  LoadLanguageFile(*translation_, FindDataFile(platform_, app_name, app_name + ".def"));
}

const std::string& Translator::GetText(int number) const {
  if (!translation_ || number < 0 || number > kLastTextNumber) return kNoText;
  return translation_->Texts[static_cast<std::size_t>(number)];
}

const std::string& Translator::CurrentLanguageName() const {
  return translation_ ? translation_->LanguageName : kNoText;
}

std::string Translator::LanguageFilePath(int number) const {
  return FindDataFile(platform_, app_name_, LanguageFileName(app_name_, number));
}

int Translator::CountLanguages() const {
  int count = 0;
  for (int number = 0; number <= kLastLanguageNumber; ++number) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(LanguageFilePath(number), ignored)) ++count;
  }
  return count;
}

std::string Translator::GetLanguageName(int number) const {
  try {
    bool cut = false;
    const std::optional<std::string> bytes =
        ReadFileStart(LanguageFilePath(number), kLanguageNameBytes, cut);
    if (!bytes) return {};
    LanguageLines lines(*bytes);
    std::string_view line;
    if (!lines.Next(line) || !lines.Next(line)) return {};
    return std::string(line);
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace zelko
