#pragma once
// TQuestionDialogForm, the question asked before the program ends: the question beside a
// picture along the right edge, "Ja" and "nein" side by side and below them the wide button
// "Zur Taskleiste senden". The answer is the window's tag: 1 yes, 0 no, 2 send to the
// taskbar. Two entries ask with it: AskCloseQuestion shows only yes and no, AskCloseOrHide
// all three.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "app/AppContext.h"

namespace zelko {

class QuestionDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit QuestionDialogForm(AppContext& app);
  ~QuestionDialogForm() override;

  static constexpr int kNo = 0;
  static constexpr int kYes = 1;
  static constexpr int kToTaskbar = 2;

  // --- Components
  QLabel* Image1;        // the picture along the right edge
  QLabel* Label1;        // the question
  QPushButton* BitBtn1;  // "Ja"
  QPushButton* BitBtn2;  // "nein"
  QPushButton* BitBtn3;  // "Zur Taskleiste senden"

  // --- State: the answer, preset by the caller and kept when the window is closed otherwise.
  int Tag = kNo;

  // Caption text 1, BitBtn1 text 11, BitBtn2 text 12, BitBtn3 text 44.
  void ApplyTexts();

  // Presets the answer, shows the question modally in a window of the outer height (145
  // shows yes and no, 207 all three buttons) and returns the answer.
  int Ask(const QString& question, bool preset_yes, int outer_height);

  // --- Event handlers: each sets the tag and closes the window.
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 private:
  AppContext& app_;
};

// Yes and no; true for yes. Called by the notification menu's close item.
bool AskCloseQuestion(AppContext& app, const QString& question, bool preset_yes);

// Yes, no and send to the taskbar, which hides the main window; true for yes. Called by the
// main window's exit button.
bool AskCloseOrHide(AppContext& app, const QString& question, bool preset_yes);

}  // namespace zelko
