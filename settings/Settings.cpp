/*
 * Keeps the user's values in section "Zelko" through IniFile. ReadSettings takes each key's
 * default from a freshly built Settings. WriteSettings loads the file, sets seven keys in memory
 * and saves them in one go. The desktop placement and the 100-pixel minimum size are applied both
 * when writing and in StartBounds, so an out-of-range stored value is corrected on both paths.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "settings/IniFile.h"

namespace zelko {

namespace {

constexpr char kSection[] = "Zelko";
constexpr int kMinimumSize = 100;
constexpr int kEdgeMargin = 20;
constexpr int kFallbackEdge = 10;

}  // namespace

// With an extent of 1920, an edge of 1900 stays and 1901 becomes 10. A negative edge is never
// greater than the limit, so it stays.
int PlaceOnDesktop(int edge, int desktop_extent) {
  return edge > desktop_extent - kEdgeMargin ? kFallbackEdge : edge;
}

void Settings::ReadSettings(const std::string& path) {
  std::error_code ignored;
  // A missing path or a directory leaves every value as it is, and the error_code overload keeps
  // this check from throwing.
  if (!std::filesystem::is_regular_file(path, ignored)) return;
  const IniFile file = IniFile::Load(path);
  const Settings defaults;  // the initial values are the keys' defaults
  XPos = file.ReadInteger(kSection, "xpos", defaults.XPos);
  YPos = file.ReadInteger(kSection, "ypos", defaults.YPos);
  Width = file.ReadInteger(kSection, "width", defaults.Width);
  Height = file.ReadInteger(kSection, "height", defaults.Height);
  Version = file.ReadString(kSection, "version", defaults.Version);
  // Any non-zero integer reads as true, and a non-numeric value gives the default.
  WelcomeScreenOn = file.ReadBool(kSection, "WelcomeScreen", defaults.WelcomeScreenOn);
  ChosenMailDefIndex = file.ReadInteger(kSection, "chosenMailDef", defaults.ChosenMailDefIndex);
}

bool Settings::WriteSettings(const std::string& path, const WindowBounds& window,
                             const DesktopSize& desktop, int chosen_mail_def) const {
  try {
    // A missing file loads as empty, so Save creates it containing only this section.
    IniFile file = IniFile::Load(path);
    file.SetInteger(kSection, "xpos", PlaceOnDesktop(window.left, desktop.width));
    file.SetInteger(kSection, "ypos", PlaceOnDesktop(window.top, desktop.height));
    // A width of 80 is stored as 100.
    file.SetInteger(kSection, "width", std::max(window.width, kMinimumSize));
    file.SetInteger(kSection, "height", std::max(window.height, kMinimumSize));
    file.SetString(kSection, "version", Version);
    file.SetBool(kSection, "WelcomeScreen", WelcomeScreenOn);
    file.SetInteger(kSection, "chosenMailDef", chosen_mail_def);
    file.Save();
    return true;
  } catch (const std::exception&) {
    return false;  // a settings file that cannot be written must not stop the program
  }
}

WindowBounds Settings::StartBounds(const DesktopSize& desktop) const {
  return {PlaceOnDesktop(XPos, desktop.width), PlaceOnDesktop(YPos, desktop.height),
          std::max(Width, kMinimumSize), std::max(Height, kMinimumSize)};
}

}  // namespace zelko
