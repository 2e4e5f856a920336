#include "localisation/LanguageForm.h"

#include <exception>

#include "localisation/LanguageChoice.h"
#include "localisation/WindowTexts.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 186;
constexpr int kHeight = 118;
constexpr int kLabelPixels = 11;

QLabel* Instruction(QWidget* parent, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(kLabelPixels);
  label->setFont(font);
  label->setWordWrap(true);
  label->setGeometry(place);
  return label;
}

}  // namespace

LanguageForm::LanguageForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app_(app) {
  setWindowTitle(QStringLiteral("Zelko"));
  // A name of its own on the desktop, so that tools and tests can tell it from other dialogs.
  setWindowRole(QStringLiteral("language"));
  SetFixedClientArea(this, kWidth, kHeight);

  // The German line may take two lines in the narrow window.
  Label1 = Instruction(this, QStringLiteral("Please select your language:"),
                       QRect(8, 5, kWidth - 16, 16));
  Label2 = Instruction(this, QString::fromUtf16(u"Bitte wählen Sie Ihre Sprache aus:"),
                       QRect(8, 21, kWidth - 16, 30));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setGeometry(8, 54, kWidth - 16, 24);
  BitBtn1 = MakeBitBtn(this, QStringLiteral("OK"), QStringLiteral("glyph-yes.png"));
  BitBtn1->setGeometry(48, 86, 90, 26);
  BitBtn1->setEnabled(false);
  BitBtn1->setDefault(true);

  // FormCreate.
  ForgetLanguageChoiceOnFirstStart(app_.platform, app_.first_argument);
  names_ = LanguageNames(app_.translator);
  for (const std::string& name : names_) ComboBox1->addItem(FromAnsi(name));
  ComboBox1->setCurrentIndex(-1);

  connect(ComboBox1, &QComboBox::activated, this, &LanguageForm::ComboBox1Change);
  connect(BitBtn1, &QPushButton::clicked, this, &LanguageForm::BitBtn1Click);
  Timer1.setInterval(1);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &LanguageForm::Timer1Timer);
  Timer1.start();
}

void LanguageForm::ShowChooser() {
  // Minimised, a chooser that closes at once never shows on the screen.
  setWindowState(Qt::WindowMinimized);
  exec();
}

void LanguageForm::Timer1Timer() {
  Timer1.stop();
  // Without any language there is nothing to choose, and no way out but OK.
  if (IsLanguageChosen(app_.platform) || names_.empty()) {
    done(QDialog::Rejected);
    return;
  }
  showNormal();
  raise();
  activateWindow();
}

void LanguageForm::ComboBox1Change() {
  BitBtn1->setEnabled(true);
}

void LanguageForm::BitBtn1Click() {
  const int index = ComboBox1->currentIndex();
  if (index < 0 || index >= static_cast<int>(names_.size())) return;
  try {
    ConfirmLanguageChoice(app_.platform, app_.translator, names_[static_cast<std::size_t>(index)]);
  } catch (const std::exception&) {
    // The new table is in place, holding what could be read.
  }
  ShowInstalledLanguage(app_);
  accept();
}

}  // namespace zelko
