#include "balloon/BaloonForm.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <exception>

#include "app/AnsiText.h"
#include "balloon/BalloonPicture.h"
#include "balloon/JpegFile.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kClientWidth = 449;
constexpr int kClientHeight = 220;
constexpr int kControlPixels = 13;
constexpr int kMinControlPixels = 9;
constexpr int kButtonPadding = 8;  // the gap beside the picture and small margins
constexpr int kRedrawDelayMs = 200;

constexpr int kCaptionText = 1;
constexpr int kPromptText = 77;
constexpr int kBackText = 78;
constexpr int kInsertText = 79;

QFont ControlFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kControlPixels);
  return font;
}

// A flat button of the designed kind with its picture right of the caption; the text box
// keeps the keyboard.
QPushButton* SpeedButton(QWidget* parent, const QString& picture, const QRect& geometry) {
  QPushButton* button = MakeBitBtn(parent, QString(), picture, PictureSide::kRight);
  button->setGeometry(geometry);
  button->setFlat(true);
  button->setAutoDefault(false);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// Gives the widget the text; a text too long for its place at the normal size gets a smaller
// font, as translations may be longer than the designed texts.
template <typename Widget>
void SetFittingText(Widget* widget, const QString& text, int width) {
  QFont font = widget->font();
  font.setPixelSize(kControlPixels);
  while (font.pixelSize() > kMinControlPixels &&
         QFontMetrics(font).horizontalAdvance(text) > width) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  widget->setFont(font);
  widget->setText(text);
}

}  // namespace

BaloonForm::BaloonForm(Platform& platform, const Translator& translator,
                       InsertPictureFunction insert_picture, QWidget* parent)
    : QDialog(parent),
      platform_(platform),
      translator_(translator),
      insert_picture_(std::move(insert_picture)) {
  BuildLayout();
  Timer1.setInterval(kRedrawDelayMs);
  Timer1.setSingleShot(true);
  connect(&Timer1, &QTimer::timeout, this, &BaloonForm::Timer1Timer);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &BaloonForm::Memo1Change);
  connect(SpeedButton1, &QPushButton::clicked, this, &BaloonForm::SpeedButton1Click);
  connect(SpeedButton2, &QPushButton::clicked, this, &BaloonForm::SpeedButton2Click);
}

void BaloonForm::BuildLayout() {
  SetFixedClientArea(this, kClientWidth, kClientHeight);
  setFont(ControlFont());  // every control's font

  Bevel2 = new QFrame(this);
  Bevel2->setGeometry(32, 8, 193, 112);
  Bevel2->setFrameStyle(QFrame::Box | QFrame::Sunken);

  Label2 = new QLabel(this);
  Label2->move(46, 16);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(48, 34, 161, 72);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Without scroll bars the wrapping width never changes with the amount of text.
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setPlainText(QStringLiteral("Cool :-)"));

  PaintBox2 = new BalloonView(this);
  PaintBox2->setGeometry(232, 8, 209, 153);

  SpeedButton2 = SpeedButton(this, QStringLiteral("link-home.png"), QRect(59, 172, 170, 41));
  SpeedButton1 = SpeedButton(this, QStringLiteral("glyph-sources.png"), QRect(233, 172, 165, 41));
  SetTexts(QStringLiteral("Zelko"), QStringLiteral("Please enter your text here:"),
           QStringLiteral("back to main menu"), QStringLiteral("insert picture"));
}

void BaloonForm::ApplyTexts() {
  const auto text = [this](int number) { return FromAnsi(translator_.GetText(number)); };
  SetTexts(text(kCaptionText), text(kPromptText), text(kBackText), text(kInsertText));
}

void BaloonForm::SetTexts(const QString& caption, const QString& prompt, const QString& back,
                          const QString& insert) {
  setWindowTitle(caption);
  SetFittingText(Label2, prompt, Bevel2->geometry().right() - 2 - Label2->x());
  Label2->adjustSize();
  for (auto [button, text] : {std::pair{SpeedButton2, back}, {SpeedButton1, insert}}) {
    SetFittingText(button, text, button->width() - button->iconSize().width() - kButtonPadding);
  }
}

void BaloonForm::Open(const std::string& picture) {
  BaloonSmileyFile = picture;
  QString error;
  if (!LoadPicture(error)) {
    QMessageBox::warning(parentWidget(), QStringLiteral("Zelko"),
                         QStringLiteral("The picture cannot be read:\n%1\n%2")
                             .arg(FromPath(BaloonSmileyFile), error));
    return;
  }
  exec();
}

bool BaloonForm::LoadPicture(QString& error) {
  return ReadBalloonPicture(FromPath(BaloonSmileyFile), Image1, error);
}

void BaloonForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void BaloonForm::FormShow() {
  CentreOnScreen(this);
  DrawBaloon();
  Timer1.start();
}

void BaloonForm::Timer1Timer() {
  Timer1.stop();
  DrawBaloon();
}

void BaloonForm::Memo1Change() {
  DrawBaloon();
}

int BaloonForm::MemoWrapWidth() const {
  return Memo1->contentsRect().width() - 2 * qRound(Memo1->document()->documentMargin());
}

void BaloonForm::DrawBaloon() {
  const std::vector<std::string> lines =
      DisplayLines(Memo1->toPlainText().toStdString(), MemoWrapWidth(), WidthIn(Memo1->font()));
  BalloonComposition composition =
      ComposeBalloon(lines, Image1.width(), Image1.height(), WidthIn(BalloonTextFont()));
  BaloonWidth = composition.BaloonWidth;
  BaloonHeight = composition.BaloonHeight;
  PaintBox2->Show(std::move(composition), Image1);
}

void BaloonForm::SpeedButton1Click() {
  // The insertion processes messages while it waits; a second click must not save anew over
  // the file that is being inserted.
  SpeedButton1->setEnabled(false);
  try {
    const QImage picture = PaintBox2->Render();
    const std::string path = BalloonPicturePath(platform_);
    SaveJpegFile(path, {picture.width(), picture.height(), picture.constBits(),
                        static_cast<std::size_t>(picture.bytesPerLine())});
    insert_picture_(path);
  } catch (const std::exception& e) {
    // The designer stays open, so the user can try again.
    SpeedButton1->setEnabled(true);
    QMessageBox::critical(this, QStringLiteral("Zelko"), QString::fromLocal8Bit(e.what()));
    return;
  }
  SpeedButton1->setEnabled(true);
  accept();
}

void BaloonForm::SpeedButton2Click() {
  reject();
}

}  // namespace zelko
