#include "localisation/LanguageNumber.h"

#include <exception>
#include <string>

#include "app/MyTricks.h"
#include "app/MyTricksNames.h"
#include "app/StartSequence.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace zelko {

namespace {

constexpr char kSection[] = "Zelko";
constexpr char kKey[] = "language";

}  // namespace

int ReadLanguageNumber(Platform& platform) {
  // A missing file reads as an empty one, so the default covers both cases.
  return IniFile::Load(FindDataFile(platform, kAppName, kSettingsFileName))
      .ReadInteger(kSection, kKey, 0);
}

bool WriteLanguageNumber(Platform& platform, int number) {
  const auto path = FindFileNoCase(GetDataFolder(platform, kAppName) + kSettingsFileName);
  if (!path) return false;
  try {
    WriteIniString(*path, kSection, kKey, std::to_string(number));
    return true;
  } catch (const std::exception&) {
    // An unwritable settings file only means the choice is not remembered for the next start.
    return false;
  }
}

}  // namespace zelko
