#pragma once
// TSettingsForm, the settings dialog: the mail program that pictures go to, the start with the
// desktop, the interface language, the refresh of the mail-program list and the way back to the
// welcome window. Created once after the main window and shown modally: in full from the main
// window's settings button, or in a first-run form (mail program and "weiter" only) after the
// welcome window. Its mail-program list is the live record of the chosen definition: a change
// takes effect at the next insertion, before anything is saved.
//
// The components are public under their designed names, for the units that set their texts.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "mail/u_Maildef.h"
#include "windows/WindowLook.h"

namespace zelko {

class SettingsWindow : public QDialog {
  Q_OBJECT

 public:
  // FormCreate: fills the mail-program list and ticks the check box when the autostart entry
  // exists. Needs the main window (its settings hold the stored choice).
  explicit SettingsWindow(AppContext& app);
  ~SettingsWindow() override;

  // --- Components
  QGroupBox* GroupBox1;  // mail program
  QPlainTextEdit* Memo1;
  QComboBox* ComboBox1;
  QPushButton* BitBtn1;  // update the list
  QGroupBox* GroupBox2;  // further settings
  QCheckBox* CheckBox1;  // start with the desktop
  LinkLabel* Label1;     // toggles CheckBox1
  QGroupBox* GroupBox3;  // language
  QComboBox* ComboBox2;
  QPushButton* BitBtn2;  // welcome window
  QPushButton* BitBtn3;  // "weiter"
  QLabel* Image1;

  // --- Procedures
  // Lists the definitions as "Name (Language)" and selects the position stored in the
  // settings file at start when it lies within the list; otherwise nothing is selected.
  void FillMailDefCombo();
  // The selected position of ComboBox1; -1 when nothing is selected.
  int SelectedMailDef() const;
  // A copy of the definition selected at this moment; nothing when none is selected.
  std::optional<MailDef> CurrentMailDef() const;
  // Writes or removes the autostart entry so that it follows CheckBox1.
  void ApplyAutostart();
  // ApplyAutostart, then the settings file is written.
  void SaveAllSettings();
  // Shows the dialog modally with only the mail-program choice and "weiter".
  void ShowFirstRunSettings();
  // Fetches the list from the download server, installs it when it is a usable list, refills
  // ComboBox1 and tells the user that the update has run.
  void UpdateMailDefList();

  // --- Event handlers
  void CheckBox1Click();
  void Label1Click();
  void BitBtn1Click();
  void ComboBox2Change(int index);
  void BitBtn2Click();
  void BitBtn3Click();

 signals:
  // Another language was installed from ComboBox2: the window texts and the category trees
  // follow it.
  void LanguageSwitched();
  // BitBtn2: the welcome window opens without blocking, as opened from the settings.
  void WelcomeRequested();

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  // Every way of closing ends here (FormClose): the dialog returns to its full form.
  void done(int result) override;

 private:
  void BuildLayout();
  void ConnectHandlers();
  void FillLanguageCombo();
  void SetFullForm(bool full);

  AppContext& app_;
  std::vector<std::string> language_names_;  // ComboBox2's entries as the files spell them
};

}  // namespace zelko
