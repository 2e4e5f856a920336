#pragma once
// TWelcomeForm, the welcome window: what the program does and how a picture gets into a mail,
// with a check box that keeps the window coming at later starts. At start it is shown modally
// and its "weiter" leads on to the first-run settings; opened from the settings dialog or the
// main window's information picture it shows without blocking and only closes.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppContext.h"
#include "windows/WindowLook.h"

namespace zelko {

class WelcomeForm : public QDialog {
  Q_OBJECT

 public:
  explicit WelcomeForm(AppContext& app);
  ~WelcomeForm() override;

  // --- Components
  QLabel* Image1;        // the picture along the top
  QGroupBox* GroupBox1;  // "Nutzung: "
  QPlainTextEdit* Memo1;
  QLabel* Image2;
  QGroupBox* GroupBox2;  // "Vorgehen: "
  QPlainTextEdit* Memo2;
  QCheckBox* CheckBox2;
  LinkLabel* Label1;     // toggles CheckBox2
  QPushButton* BitBtn3;  // "weiter"

  // --- State: set once the window was opened from the settings or the information picture;
  // never reset during the run.
  bool OpenedFromSettings = false;

  // Caption text 1, GroupBox1 text 57, GroupBox2 text 58, Label1 text 59, BitBtn3 text 43,
  // Memo1 text 60 and Memo2 text 61 (a line for each CR, LF or CR LF separated part).
  void ApplyTexts();

  // Shows the window without blocking, as opened from the settings.
  void ShowWelcome();

  // --- Event handlers
  void Label1Click();
  // Stores the check box in WelcomeScreenOn, hides the window, opens the first-run settings
  // when the window was not opened from the settings, and closes.
  void BitBtn3Click();

 private:
  AppContext& app_;
};

}  // namespace zelko
