#pragma once
// The translation table: every user-visible text is looked up by number in the active
// language file, which is read once into a table of fixed size.
//
// Language file format (8-bit text): lines end at CR LF or a lone CR (a lone LF stays in the
// line), byte 26 ends the file. A line "[n]" (n a whole decimal number >= 0) or "[END]" (= 10000)
// starts the section n; every other line is text. A section's text is its lines joined by CR
// and is stored when the next header is read, so a file ends with "[END]". Text before the
// first header belongs to number 0; a later section of the same number replaces an earlier
// one. The second line of a language file, the first line of text 0, is the language's name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace zelko {

constexpr int kLastTextNumber = 10000;

// One language's texts, filled once when the language file is read.
class QuTrans2 {
 public:
  // Exactly kLastTextNumber + 1 entries, indexed by text number; empty where the file defines
  // nothing.
  std::vector<std::string> Texts = std::vector<std::string>(kLastTextNumber + 1);
  // The first non-empty text stored while reading, normally text 0.
  std::string LanguageName;
};

// The header number of a line: 10000 for "[END]", n for "[n]" with n a plain decimal number
// of 0 or more, else -1 (a text line). A header above 10000 keeps its number; the loader skips
// its section.
int SectionNumber(std::string_view line);

// Fills the table from the language file at path; a missing file leaves it empty. A header
// above 10000 has no entry: the text of its section is dropped and the load goes on.
// Throws std::system_error when the file exists but cannot be read; the table then keeps what
// was stored before the failure. Only the first 16 MiB are read: a longer file (no language
// file is) fills the table from its start, then throws std::system_error (EFBIG).
void LoadLanguageFile(QuTrans2& table, const std::string& path);

// The name of language number n's file: the application name, ".t0", n in decimal.
std::string LanguageFileName(const std::string& app_name, int number);

// The translation table of the running program and the language files beside it. File names
// are resolved with FindDataFile: the data folder's copy first, then the program folder's.
class Translator {
 public:
  explicit Translator(Platform& platform) : platform_(platform) {}

  // Replaces the table by a new one read from the application name + ".def". Throws
  // std::system_error when that file exists but cannot be read; the new table is in place
  // all the same, holding what was stored up to the failure.
  void InitTranslation(const std::string& app_name);

  // Text number n; the empty text for numbers outside 0..10000, undefined numbers and before
  // the first InitTranslation.
  const std::string& GetText(int number) const;

  // LanguageName of the current table; empty before the first InitTranslation.
  const std::string& CurrentLanguageName() const;

  // How many of the language files 0..100 exist (counted, not checked for gaps).
  int CountLanguages() const;

  // The second line of language n's file without loading it; empty when the file is missing,
  // shorter or unreadable. Only the file's first 64 KiB are read.
  std::string GetLanguageName(int number) const;

  const std::string& TranslationAppName() const { return app_name_; }

 private:
  std::string LanguageFilePath(int number) const;

  Platform& platform_;
  std::unique_ptr<QuTrans2> translation_;
  std::string app_name_;
};

}  // namespace zelko
