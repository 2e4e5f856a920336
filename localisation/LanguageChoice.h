#pragma once
// What the language chooser and the settings dialog's language list decide, without their
// windows: whether the chooser must ask (the marker Zelko.cho in the data folder), the list of
// languages offered, which entry is the language in force, and the installation a pick starts.
// The windows set their texts and rebuild the category trees after an installation.

#include <string>
#include <string_view>
#include <vector>

#include "localisation/TQuTrans2.h"
#include "platform/Platform.h"

namespace zelko {

// The program's version, which the marker holds.
inline constexpr char kProgramVersion[] = "3.5";
inline constexpr char kLanguageChosenMarker[] = "Zelko.cho";

// With the first argument "/firststart" in any case, removes the marker so that the chooser
// asks again.
void ForgetLanguageChoiceOnFirstStart(Platform& platform, std::string_view first_argument);

// True when the marker exists in the data folder (its name matched without case): the chooser
// closes at once.
bool IsLanguageChosen(Platform& platform);

// The chooser's OK: creates the marker holding "3.5" unless it exists (a marker that cannot be
// written does not stop the installation), then installs the language (InstallLanguage).
// Returns the number installed.
int ConfirmLanguageChoice(Platform& platform, Translator& translator, std::string_view name);

// The display names of the languages 0 to CountLanguages() - 1, in order; a missing language
// file gives an empty entry.
std::vector<std::string> LanguageNames(const Translator& translator);

// The entry to select in a list of LanguageNames: the last one equal to the name of the
// language in force (without case), else the first; -1 for an empty list.
int LanguageInForceIndex(const std::vector<std::string>& names, std::string_view current_name);

// The settings dialog's pick: nothing happens when the name equals text 0 of the table in
// force (without case); otherwise the language is installed. True when it was.
bool SwitchLanguage(Platform& platform, Translator& translator, std::string_view name);

}  // namespace zelko
