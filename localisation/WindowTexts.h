#pragma once
// The windows follow the language in force: every translated caption is set from the
// translation table by a fixed text number, and the category trees are rebuilt from the
// category definition files, which hold the category names in the installed language.

#include <QPlainTextEdit>
#include <QString>

#include "app/AppContext.h"

namespace zelko {

// Empties the memo, then fills it with the text, starting a new line at each CR, LF or CR LF.
void SetMemoText(QPlainTextEdit* memo, const QString& text);

// Sets the caption of every translated component of every window from the current table,
// window by window: main window, about box, web-page window, question window, settings dialog,
// welcome window, add-picture window, balloon designer. A number the language file does not
// define empties its caption. The windows not listed (language chooser, splash, name prompt,
// progress, survey) keep their texts; windows that do not exist are skipped.
void ApplyWindowTexts(AppContext& app);

// Reloads the catalogue, fills both category trees anew and selects the initial category in
// each, which shows that category's page. A catalogue that fails to load part-way leaves the
// categories read before the failure.
void RefreshCategories(AppContext& app);

// After a language was installed: the captions, then the category trees.
void ShowInstalledLanguage(AppContext& app);

// From now on, a language installed from the settings dialog's list relabels every window at
// once (the open settings dialog included) and rebuilds the category trees.
void FollowLanguageSwitches(AppContext& app);

}  // namespace zelko
