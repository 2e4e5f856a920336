#include "windows/QuestionDialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "library/MainWindow.h"

namespace zelko {

namespace {

constexpr int kCaption = 1;
constexpr int kYesText = 11;
constexpr int kNoText = 12;
constexpr int kToTaskbarText = 44;

enum class Answer { kYes, kNo, kToTaskbar };

Answer Ask(AppContext& app, const QString& question, bool preset_yes, bool offer_taskbar) {
  QMessageBox box(QMessageBox::Question, app.Text(kCaption), question, QMessageBox::NoButton,
                  app.main_window);
  // No button is an escape button, so that leaving the box without one keeps the preset.
  QPushButton* yes = box.addButton(app.Text(kYesText), QMessageBox::ActionRole);
  QPushButton* no = box.addButton(app.Text(kNoText), QMessageBox::ActionRole);
  QPushButton* to_taskbar =
      offer_taskbar ? box.addButton(app.Text(kToTaskbarText), QMessageBox::ActionRole) : nullptr;
  // Without a text of its own a button would be blank.
  if (yes->text().isEmpty()) yes->setText(QMessageBox::tr("&Yes"));
  if (no->text().isEmpty()) no->setText(QMessageBox::tr("&No"));
  if (to_taskbar && to_taskbar->text().isEmpty()) to_taskbar->setText(QStringLiteral("Tray"));
  box.setDefaultButton(preset_yes ? yes : no);
  box.exec();
  if (box.clickedButton() == yes) return Answer::kYes;
  if (to_taskbar && box.clickedButton() == to_taskbar) return Answer::kToTaskbar;
  if (box.clickedButton() == no) return Answer::kNo;
  return preset_yes ? Answer::kYes : Answer::kNo;
}

}  // namespace

bool AskCloseQuestion(AppContext& app, const QString& question, bool preset_yes) {
  return Ask(app, question, preset_yes, false) == Answer::kYes;
}

bool AskCloseOrHide(AppContext& app, const QString& question, bool preset_yes) {
  const Answer answer = Ask(app, question, preset_yes, true);
  if (answer == Answer::kToTaskbar && app.main_window) app.main_window->hide();
  return answer == Answer::kYes;
}

}  // namespace zelko
