/*
 * Decides whether the language chooser must ask, by looking for the marker file in the data folder
 * under any case of its name. It also starts the installations that the chooser and the settings
 * dialog ask for. The marker is removed on a first start and written before a confirmed
 * installation when it is missing. The language list and the index of the language in force are
 * computed from the translator.
 */
#include "localisation/LanguageChoice.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/MyTricks.h"
#include "app/MyTricksNames.h"
#include "app/StartSequence.h"
#include "library/TextCompare.h"
#include "localisation/LanguageFiles.h"

namespace zelko {

namespace {

std::string MarkerPath(Platform& platform) {
  return GetDataFolder(platform, kAppName) + kLanguageChosenMarker;
}

}  // namespace

void ForgetLanguageChoiceOnFirstStart(Platform& platform, std::string_view first_argument) {
  if (!IsStartSwitch(first_argument, "/firststart")) return;
  // Every spelling goes, since any of them would count as the marker.
  while (const auto marker = FindFileNoCase(MarkerPath(platform))) {
    std::error_code error;
    if (!std::filesystem::remove(*marker, error)) break;
  }
}

bool IsLanguageChosen(Platform& platform) {
  return FindFileNoCase(MarkerPath(platform)).has_value();
}

int ConfirmLanguageChoice(Platform& platform, Translator& translator, std::string_view name) {
  if (!IsLanguageChosen(platform)) {
    try {
      // Written only when missing, so an existing marker keeps its contents.
      WriteTextFileOnce(MarkerPath(platform), kProgramVersion);
    } catch (const std::exception&) {
      // Without the marker the chooser only asks again at the next start.
    }
  }
  return InstallLanguage(platform, translator, name);
}

std::vector<std::string> LanguageNames(const Translator& translator) {
  std::vector<std::string> names;
  const int count = translator.CountLanguages();
  for (int number = 0; number < count; ++number) {
    names.push_back(translator.GetLanguageName(number));
  }
  return names;
}

int LanguageInForceIndex(const std::vector<std::string>& names, std::string_view current_name) {
  if (names.empty()) return -1;
  // Counts down so the last matching entry wins. For ["A", "B", "a"] and "A" the result is 2, and
  // no match gives 0.
  for (std::size_t i = names.size(); i-- > 0;) {
    if (SameNoCase(names[i], current_name)) return static_cast<int>(i);
  }
  return 0;
}

bool SwitchLanguage(Platform& platform, Translator& translator, std::string_view name) {
  // The picked name is compared with text 0 of the table in force, and an equal name installs
  // nothing.
  if (SameNoCase(name, translator.GetText(0))) return false;
  InstallLanguage(platform, translator, name);
  return true;
}

}  // namespace zelko
