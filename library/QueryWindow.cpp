/*
 * Builds the fixed-size modal name prompt and registers it in the application context for as long
 * as it exists. AskCategoryName reuses that one registered window each time, resetting its texts
 * before showing it.
 */
#include "library/QueryWindow.h"

#include "windows/WelcomeWindow.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 315;
constexpr int kHeight = 126;
constexpr int kEditWidth = 209;
constexpr int kEditFontPixels = 13;

}  // namespace

QueryForm::QueryForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      app_(app) {
  // Registered here and cleared in the destructor. AskCategoryName dereferences app.query_form, so
  // the form must exist before it is called.
  app_.query_form = this;
  setWindowTitle(QStringLiteral("Zelko"));
  SetFixedClientArea(this, kWidth, kHeight);

  Label1 = new QLabel(QStringLiteral("Please enter the name of the new category:"), this);
  Label1->setGeometry(10, 10, kWidth - 20, 20);
  Edit1 = new QLineEdit(this);
  QFont font = Edit1->font();
  font.setPixelSize(kEditFontPixels);
  Edit1->setFont(font);
  Edit1->setGeometry(10, 38, kEditWidth, 23);
  BitBtn3 = MakeBitBtn(this, QStringLiteral("weiter"), QStringLiteral("glyph-continue.png"),
                       PictureSide::kRight);
  // Centred horizontally at (315 - 106) / 2 = 104. Its bottom edge lies at 82 + 32 = 114, which is
  // 12 pixels above the window's bottom.
  BitBtn3->setGeometry((kWidth - 106) / 2, kHeight - 44, 106, 32);
  BitBtn3->setDefault(true);

  connect(BitBtn3, &QPushButton::clicked, this, &QueryForm::BitBtn3Click);
}

QueryForm::~QueryForm() {
  app_.query_form = nullptr;
}

void QueryForm::BitBtn3Click() {
  accept();
}

void AskCategoryName(AppContext& app, const QString& prompt) {
  QueryForm& form = *app.query_form;
  form.Label1->setText(prompt);
  form.Edit1->clear();
  // The button takes the welcome window's caption as it reads now, when that window exists.
  // Otherwise it keeps its previous caption.
  if (app.welcome_form != nullptr) form.BitBtn3->setText(app.welcome_form->BitBtn3->text());
  form.Edit1->setFocus();
  // Blocks until the button or the close box ends the dialog.
  form.exec();
}

}  // namespace zelko
