#pragma once
// What the library editing decides without a window: the cleaned file names of added
// pictures, the copy loop of the picture import, and where the favourites lie.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace zelko {

// The time each imported picture is given on the progress window, and the pause before the
// main window returns.
inline constexpr int kImportStepMs = 300;
inline constexpr int kImportEndMs = 200;

// The entries of the open-picture dialog's filter, written as file dialogs of the original
// platform take them: a display name and its ';'-separated patterns, all joined by '|'.
inline constexpr char kPictureFilter[] =
    "All (*.gif;*.jpg;*.jpeg;*.png)|*.gif;*.jpg;*.jpeg;*.png|GIF (*.gif)|*.gif|"
    "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|PNG (*.png)|*.png";

struct FilterEntry {
  std::string Name;                   // shown as it stands
  std::vector<std::string> Patterns;  // "*.gif", ...
};

// The entries of such a filter, in order. A name without a pattern part gets no patterns.
std::vector<FilterEntry> ParseFileFilter(std::string_view filter);

// The file name part of the path (after the last '/') reduced to the bytes "a"-"z", "A"-"Z",
// "0"-"9", ".", "_" and "-", in their order: "Mein Bild (2).GIF" becomes "MeinBild2.GIF".
std::string CleanFileName(const std::string& path);

// Where a chosen file goes in the folder (ending in '/'): the folder followed by the cleaned
// name. Nothing when the cleaned name names no file ("", "." or ".."): such a file is skipped
// rather than aimed at the folder itself or its parent.
std::optional<std::string> ImportTarget(const std::string& file, const std::string& folder);

// The copy loop of the picture import. For each file in order, with i counting from 0:
// step(i + 1), the copy to its ImportTarget (skipped when there is none; a failed copy is
// silent), then pause(). The caller sets the progress to 0 before and to n + 1 after.
void ImportPictures(const std::vector<std::string>& files, const std::string& folder,
                    const std::function<void(int position)>& step,
                    const std::function<void()>& pause);

// D + "ZelkoData/favorites/": the pictures collected by the favourites mode.
std::string FavouritesFolder(Platform& platform);

}  // namespace zelko
