/*
 * Builds the question dialog and runs it as a modal question whose answer lives in Tag. Ask
 * presets Tag, shows or hides the wide button by the requested height, sizes and centres the
 * window and blocks in exec; each button overwrites Tag and accepts, while closing any other way
 * leaves the preset. AskCloseQuestion and AskCloseOrHide call Ask on the window registered in the
 * context, each with its own height.
 */
#include "windows/QuestionDialog.h"

#include "library/MainWindow.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 351;
constexpr int kHeight = 173;
constexpr int kPictureWidth = 71;
constexpr int kLabelWidth = 281;
// Outer heights passed to Ask: any height of at least 207 shows the wide button, anything lower
// hides it.
constexpr int kTwoButtonHeight = 145;
constexpr int kThreeButtonHeight = 207;

constexpr int kCaption = 1;
constexpr int kYesText = 11;
constexpr int kNoText = 12;
constexpr int kToTaskbarText = 44;

}  // namespace

QuestionDialogForm::QuestionDialogForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  app_.question_dialog = this;
  setWindowTitle(QStringLiteral("Zelko"));
  SetFixedClientArea(this, kWidth, kHeight);

  Image1 = new QLabel(this);
  Image1->setGeometry(kWidth - kPictureWidth, 0, kPictureWidth, kHeight);
  Image1->setPixmap(WindowPicture(QStringLiteral("question.png")));
  Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  Label1 = new QLabel(this);
  Label1->setGeometry(0, 10, kLabelWidth, 58);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignCenter);

  BitBtn1 = MakeBitBtn(this, QStringLiteral("Ja"), QStringLiteral("glyph-yes.png"));
  BitBtn1->setGeometry(16, 76, 120, 28);
  BitBtn2 = MakeBitBtn(this, QStringLiteral("nein"), QStringLiteral("glyph-no.png"));
  BitBtn2->setGeometry(144, 76, 120, 28);
  BitBtn3 = MakeBitBtn(this, QStringLiteral("Zur Taskleiste senden"),
                       QStringLiteral("glyph-taskbar.png"));
  BitBtn3->setGeometry(16, 124, 248, 32);

  connect(BitBtn1, &QPushButton::clicked, this, &QuestionDialogForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QuestionDialogForm::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &QuestionDialogForm::BitBtn3Click);
}

QuestionDialogForm::~QuestionDialogForm() {
  app_.question_dialog = nullptr;
}

void QuestionDialogForm::ApplyTexts() {
  setWindowTitle(app_.Text(kCaption));
  BitBtn1->setText(app_.Text(kYesText));
  BitBtn2->setText(app_.Text(kNoText));
  BitBtn3->setText(app_.Text(kToTaskbarText));
}

int QuestionDialogForm::Ask(const QString& question, bool preset_yes, int outer_height) {
  Tag = preset_yes ? kYes : kNo;
  Label1->setText(question);
  // The fixed width of 281 pixels makes a long question wrap instead of widening the label.
  Label1->setFixedWidth(kLabelWidth);
  // The height leaves the buttons in view; the wide button takes part only when it shows.
  BitBtn3->setVisible(outer_height >= kThreeButtonHeight);
  // The height is set before CentreOnScreen so that the centring uses the final size.
  SetOuterHeight(this, outer_height);
  CentreOnScreen(this);
  QPushButton* preset = preset_yes ? BitBtn1 : BitBtn2;
  // Focus and the default role go to the button that matches the preset Tag.
  preset->setDefault(true);
  preset->setFocus();
  exec();
  // Tag holds the pressed button's answer, or the preset when the window was closed another way,
  // for example with Escape.
  return Tag;
}

void QuestionDialogForm::BitBtn1Click() {
  Tag = kYes;
  accept();
}

void QuestionDialogForm::BitBtn2Click() {
  Tag = kNo;
  accept();
}

void QuestionDialogForm::BitBtn3Click() {
  Tag = kToTaskbar;
  accept();
}

bool AskCloseQuestion(AppContext& app, const QString& question, bool preset_yes) {
  return app.question_dialog->Ask(question, preset_yes, kTwoButtonHeight) ==
         QuestionDialogForm::kYes;
}

bool AskCloseOrHide(AppContext& app, const QString& question, bool preset_yes) {
  const int answer = app.question_dialog->Ask(question, preset_yes, kThreeButtonHeight);
  // Sending to the taskbar hides the main window when there is one and still returns false, since
  // only kYes counts as true.
  if (answer == QuestionDialogForm::kToTaskbar && app.main_window != nullptr) {
    app.main_window->hide();
  }
  return answer == QuestionDialogForm::kYes;
}

}  // namespace zelko
