#pragma once
// TLanguageForm, the language chooser: shown modally at every start, it closes by itself as
// soon as its timer fires when a language was chosen before (the marker Zelko.cho exists), and
// otherwise waits until the user picks a language and confirms it. Its texts are fixed in two
// languages, since no language is known yet when it asks.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "app/AppContext.h"

namespace zelko {

class LanguageForm : public QDialog {
  Q_OBJECT

 public:
  // FormCreate: "/firststart" removes the marker; the list gets the languages, none picked.
  explicit LanguageForm(AppContext& app);

  // --- Components
  QLabel* Label1;
  QLabel* Label2;
  QComboBox* ComboBox1;
  QPushButton* BitBtn1;  // OK, enabled by the first pick
  QTimer Timer1;         // once, right after the chooser is shown

  // Shows the chooser modally, minimised until its timer decides that it must ask.
  void ShowChooser();

  // --- Event handlers
  // Closes the chooser when a language was chosen before, else brings it to the user.
  void Timer1Timer();
  void ComboBox1Change();
  // Writes the marker, installs the picked language, relabels the windows and closes.
  void BitBtn1Click();

 protected:
  // The chooser cannot be dismissed (Escape, the window manager's close): only OK leads on.
  void reject() override {}

 private:
  AppContext& app_;
  std::vector<std::string> names_;  // ComboBox1's entries as the files spell them
};

}  // namespace zelko
