#pragma once
// Installing a language: each language is a set of files in the program folder (or the data
// folder, whose copies win), named with the language code "0" + number ("00", "01", "010"):
//   Zelko.t<code>                     language file     -> working copy Zelko.def
//   Zelko.c<code>                     help document     -> working copy Zelko.chm.html
//   ZelkoData/<base>.t<code>          category names    -> ZelkoData/<base>.def
// The rest of the program reads only the working copies in the data folder. Every copy
// replaces its target as a whole, so an interruption never leaves half a file behind.

#include <string>
#include <string_view>

#include "localisation/TQuTrans2.h"
#include "platform/Platform.h"

namespace zelko {

// The active language file, read by Translator::InitTranslation.
inline constexpr char kActiveLanguageFile[] = "Zelko.def";
// The help document in force; HTML, so the user's browser opens it by its name.
inline constexpr char kHelpFileName[] = "Zelko.chm.html";

// "0" followed by the number in decimal: 0 -> "00", 10 -> "010".
std::string LanguageCode(int number);

// The code of the language whose display name (second line of its language file) equals the
// name without case, Windows-1252 letters included; among equal names the highest number
// wins; "00" when none matches. Looks at the languages 0 to CountLanguages() - 1 that have a
// file, so an empty name matches no missing language. The translator must be initialised.
std::string LanguageCodeOf(Platform& platform, const Translator& translator, std::string_view name);

// Replaces each category definition file "pics.*.def" of the data folder's ZelkoData/ by its
// variant for the code (data folder first, then program folder), else by the data folder's
// ".t00" variant; a file without either stays as it is. Never adds a definition file.
void InstallCategoryTexts(Platform& platform, const std::string& code);

// Installs the stored language's files over the working copies, before the translation table
// is first loaded. A missing per-language file leaves the working copy of the last run.
void InstallLanguageAtStart(Platform& platform);

// Installs the language with the display name (see LanguageCodeOf), stores its number and
// reloads the translation table from it; returns the number installed. The help document
// falls back to language 0's. A language without a language file leaves no Zelko.def in the
// data folder, so the table falls back to the program folder's copy or stays empty. The
// caller then sets the window texts and rebuilds the category trees. Throws as
// Translator::InitTranslation does.
int InstallLanguage(Platform& platform, Translator& translator, std::string_view name);

}  // namespace zelko
