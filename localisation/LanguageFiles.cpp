#include "localisation/LanguageFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/MyTricks.h"
#include "app/MyTricksNames.h"
#include "app/StartSequence.h"
#include "library/FileCopy.h"
#include "library/TextCompare.h"
#include "localisation/LanguageNumber.h"

namespace zelko {

namespace {

constexpr char kDataSubfolder[] = "ZelkoData/";
constexpr char kDefinitionMask[] = "pics.*.def";
constexpr char kDefaultCode[] = "00";

std::string HelpFileOf(const std::string& code) {
  return std::string(kAppName) + ".c" + code;
}

// The data folder's copy of the file, else the program folder's; nothing when neither exists.
std::optional<std::string> Locate(Platform& platform, const std::string& file) {
  const std::string path = FindDataFile(platform, kAppName, file);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
  return path;
}

// The working copy becomes a copy of the source, or goes when there is no source, so that no
// file of the previous language stays in force.
void ReplaceOrRemove(const std::optional<std::string>& source, const std::string& target) {
  if (source) {
    CopyFileByStream(*source, target);
  } else {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
  }
}

int LanguageNumberOf(Platform& platform, const Translator& translator, std::string_view name) {
  int number = 0;
  const int count = translator.CountLanguages();
  for (int n = 0; n < count; ++n) {
    // Later matches overwrite earlier ones: the highest number wins.
    if (Locate(platform, LanguageFileName(kAppName, n)) &&
        SameNoCase(translator.GetLanguageName(n), name)) {
      number = n;
    }
  }
  return number;
}

}  // namespace

std::string LanguageCode(int number) {
  return "0" + std::to_string(number);
}

std::string LanguageCodeOf(Platform& platform, const Translator& translator,
                           std::string_view name) {
  return LanguageCode(LanguageNumberOf(platform, translator, name));
}

void InstallCategoryTexts(Platform& platform, const std::string& code) {
  const std::string folder = GetDataFolder(platform, kAppName) + kDataSubfolder;
  for (const std::string& name : ListFiles(platform, folder, kDefinitionMask)) {
    const std::string base = name.substr(0, name.size() - 4);  // without ".def"
    std::optional<std::string> variant = Locate(platform, kDataSubfolder + base + ".t" + code);
    if (!variant) variant = FindFileNoCase(folder + base + ".t" + kDefaultCode);
    if (variant) CopyFileByStream(*variant, folder + name);
  }
}

void InstallLanguageAtStart(Platform& platform) {
  const std::string data_folder = GetDataFolder(platform, kAppName);
  const int number = ReadLanguageNumber(platform);
  const std::string code = LanguageCode(number);
  if (const auto texts = Locate(platform, LanguageFileName(kAppName, number))) {
    CopyFileByStream(*texts, data_folder + kActiveLanguageFile);
  }
  if (const auto help = Locate(platform, HelpFileOf(code))) {
    CopyFileByStream(*help, data_folder + kHelpFileName);
  }
  InstallCategoryTexts(platform, code);
}

int InstallLanguage(Platform& platform, Translator& translator, std::string_view name) {
  const std::string data_folder = GetDataFolder(platform, kAppName);
  const int number = LanguageNumberOf(platform, translator, name);
  const std::string code = LanguageCode(number);

  ReplaceOrRemove(Locate(platform, LanguageFileName(kAppName, number)),
                  data_folder + kActiveLanguageFile);
  std::optional<std::string> help = Locate(platform, HelpFileOf(code));
  if (!help) help = Locate(platform, HelpFileOf(kDefaultCode));
  ReplaceOrRemove(help, data_folder + kHelpFileName);
  InstallCategoryTexts(platform, code);
  WriteLanguageNumber(platform, number);
  translator.InitTranslation(kAppName);
  return number;
}

}  // namespace zelko
