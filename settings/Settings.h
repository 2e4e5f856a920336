#pragma once
// The user's settings kept between runs in the settings file: where the main window was and how
// large, whether the welcome window opens at start, and which mail-program definition is chosen.
// Only the keys of this unit are read and written; "language" and every other line of the file
// are left as they are.

#include <string>

namespace zelko {

// The settings file in the data folder, always written in this spelling.
inline constexpr char kSettingsFileName[] = "Zelko.ini";

struct WindowBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowBounds&) const = default;
};

// The whole virtual desktop (all monitors).
struct DesktopSize {
  int width = 0;
  int height = 0;
};

// A left or top edge beyond the desktop's far side less 20 pixels becomes 10, so the window can
// be reached; a negative edge stays.
int PlaceOnDesktop(int edge, int desktop_extent);

class Settings {
 public:
  // With no settings file the values stay at these, the defaults of the file's keys.
  int XPos = 10;
  int YPos = 10;
  int Width = 750;
  int Height = 490;
  std::string Version = "0";  // carried through, never interpreted
  bool WelcomeScreenOn = true;
  int ChosenMailDefIndex = 0;  // position in the sorted mail-definition list

  // Reads the seven values from section "Zelko"; a missing key gives its default. A missing
  // file leaves the values as they are; an unreadable one reads as empty.
  void ReadSettings(const std::string& path);

  // Writes the seven keys in one go, creating the file when missing: the window's edges placed
  // on the desktop, its size at least 100 by 100, the version read, WelcomeScreenOn and the
  // selected definition (-1 for none). False when the file could not be written; the old file
  // then stays whole.
  bool WriteSettings(const std::string& path, const WindowBounds& window,
                     const DesktopSize& desktop, int chosen_mail_def) const;

  // The stored placement as the main window takes it at start: edges placed on the desktop,
  // size at least 100 by 100.
  WindowBounds StartBounds(const DesktopSize& desktop) const;

  bool operator==(const Settings&) const = default;
};

}  // namespace zelko
