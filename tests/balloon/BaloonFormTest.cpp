// The balloon designer's window on Qt's offscreen platform, with the real DejaVu fonts.

#include "balloon/BaloonForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextLayout>
#include <filesystem>

#include "balloon/JpegFile.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

constexpr QRgb kPictureColour = 0xFFCC2020;

class BaloonFormTest : public ::testing::Test {
 protected:
  BaloonFormTest() {
    platform_.local_app_data = temp_.Path() + "share/";
    std::filesystem::create_directories(ZelkoData());
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    picture_ = temp_.Path() + "smiley.png";
    picture.save(QString::fromStdString(picture_));
  }

  std::string ZelkoData() const { return temp_.Path() + "share/Quendel/Zelko/ZelkoData/"; }

  // Opens the designer modally and runs the steps while it is shown; the result of exec, or
  // -1 when the designer was not shown.
  int OpenAndRun(BaloonForm& form, const std::string& picture, std::function<void()> steps) {
    int result = -1;
    QObject::connect(&form, &QDialog::finished, &form, [&](int r) { result = r; });
    QTimer::singleShot(0, &form, std::move(steps));
    form.Open(picture);
    return result;
  }

  // The text of the next message box, which is closed as soon as it shows.
  void CloseNextMessage(QString& text) {
    QTimer::singleShot(0, [&text] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->close();
      }
    });
  }

  test::TempFolder temp_;
  FakePlatform platform_;
  Translator translator_{platform_};
  std::vector<std::string> inserted_;
  std::function<void()> while_inserting_ = [] {};
  BaloonForm form_{platform_, translator_, [this](const std::string& path) {
                     inserted_.push_back(path);
                     while_inserting_();
                   }};
  std::string picture_;
};

std::vector<const BalloonOp*> TextOps(const BalloonComposition& c) {
  std::vector<const BalloonOp*> texts;
  for (const BalloonOp& op : c.ops) {
    if (op.kind == BalloonOp::Kind::kText) texts.push_back(&op);
  }
  return texts;
}

TEST_F(BaloonFormTest, ComposesCoolAboveThePictureAndInsertsItAsJpeg) {
  const int result = OpenAndRun(form_, picture_, [&] {
    EXPECT_EQ(form_.Memo1->toPlainText(), QStringLiteral("Cool :-)"));
    EXPECT_TRUE(form_.Timer1.isActive());
    const BalloonComposition& c = form_.PaintBox2->Composition();
    EXPECT_EQ(c.BW, 61);
    EXPECT_EQ(c.ops.back().y, 31);  // the picture
    EXPECT_EQ(form_.BaloonWidth, 24 + 61 - 7);
    EXPECT_EQ(form_.BaloonHeight, 31 + 24);
    form_.SpeedButton1->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  const std::string path = ZelkoData() + "temp2.dat.html.jpg";
  ASSERT_EQ(inserted_, std::vector<std::string>{path});

  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString(path), "JPEG"));
  EXPECT_EQ(saved.size(), QSize(78, 55));
  // The picture below the balloon, the white left of the balloon, the blue-grey shadow of
  // the bottom edge (16n + 5 + 2 = 23) and grey text between the outlines.
  const auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
  };
  EXPECT_TRUE(near(saved.pixel(12, 43), kPictureColour));
  EXPECT_TRUE(near(saved.pixel(2, 2), qRgb(255, 255, 255)));
  EXPECT_TRUE(near(saved.pixel(40, 23), qRgb(0xB6, 0xC5, 0xDC)));
  int grey = 0;
  for (int x = 14; x < 14 + 64; ++x) {
    for (int y = 4; y < 17; ++y) grey += qRed(saved.pixel(x, y)) < 200;
  }
  EXPECT_GT(grey, 20);
}

TEST_F(BaloonFormTest, TwoInsertionsLeaveOneFileAndTheTextStays) {
  OpenAndRun(form_, picture_, [&] {
    form_.Memo1->setPlainText(QStringLiteral("first"));
    form_.SpeedButton1->click();
  });
  OpenAndRun(form_, picture_, [&] {
    EXPECT_EQ(form_.Memo1->toPlainText(), QStringLiteral("first"));
    form_.Memo1->setPlainText(QStringLiteral("second line\nand more"));
    form_.SpeedButton1->click();
  });
  ASSERT_EQ(inserted_.size(), 2u);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ZelkoData())) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"temp2.dat.html.jpg"});
  QImage saved(QString::fromStdString(inserted_.back()));
  EXPECT_EQ(saved.height(), 16 * 2 + 15 + 24);
}

// The insertion runs the message loop; a click meanwhile must not start a second one.
TEST_F(BaloonFormTest, ClickDuringTheInsertionDoesNothing) {
  while_inserting_ = [&] { form_.SpeedButton1->click(); };
  const int result = OpenAndRun(form_, picture_, [&] { form_.SpeedButton1->click(); });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(inserted_.size(), 1u);
  EXPECT_TRUE(form_.SpeedButton1->isEnabled());
}

TEST_F(BaloonFormTest, BackClosesWithoutSaving) {
  const int result = OpenAndRun(form_, picture_, [&] { form_.SpeedButton2->click(); });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(inserted_.empty());
  EXPECT_FALSE(std::filesystem::exists(ZelkoData() + "temp2.dat.html.jpg"));
}

TEST_F(BaloonFormTest, FailedSaveShowsTheErrorAndKeepsTheDesignerOpen) {
  std::filesystem::remove_all(ZelkoData());
  QString message;
  const int result = OpenAndRun(form_, picture_, [&] {
    CloseNextMessage(message);
    form_.SpeedButton1->click();
    EXPECT_TRUE(form_.isVisible());
    form_.SpeedButton2->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(inserted_.empty());
  EXPECT_TRUE(message.contains(QStringLiteral("temp2.dat.html.jpg"))) << message.toStdString();
}

TEST_F(BaloonFormTest, UnreadablePictureIsReportedInsteadOfAnEmptyBalloon) {
  const std::string broken = temp_.Write("broken.png", "not a picture");
  QString message;
  CloseNextMessage(message);
  // Should the designer open all the same, it is closed again, so the test fails, not hangs.
  const int result = OpenAndRun(form_, broken, [&] {
    QTimer::singleShot(50, &form_, [&] {
      if (form_.isVisible()) form_.reject();
    });
  });
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(form_.isVisible());
  EXPECT_TRUE(message.contains(QStringLiteral("broken.png"))) << message.toStdString();
}

// The German texts are longer than the designed ones; they still fit their places.
TEST_F(BaloonFormTest, ShowsTheTextsOfTheActiveLanguage) {
  temp_.Write("share/Quendel/Zelko/Zelko.def",
              "[0]\r\nDeutsch\r\n[1]\r\nZelko\r\n[77]\r\nBitte geben Sie hier Ihren Text ein:"
              "\r\n[78]\r\nZur\xFC"
              "ck zum Hauptfenster\r\n[79]\r\nBild einf\xFCgen\r\n[END]\r\n");
  translator_.InitTranslation("Zelko");
  form_.ApplyTexts();
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Zelko"));
  EXPECT_EQ(form_.Label2->text(), QStringLiteral("Bitte geben Sie hier Ihren Text ein:"));
  EXPECT_EQ(form_.SpeedButton2->text(), QStringLiteral("Zurück zum Hauptfenster"));
  EXPECT_EQ(form_.SpeedButton1->text(), QStringLiteral("Bild einfügen"));
  EXPECT_LT(form_.Label2->geometry().right(), form_.Bevel2->geometry().right());
  for (QPushButton* button : {form_.SpeedButton2, form_.SpeedButton1}) {
    const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
    EXPECT_LE(text + button->iconSize().width(), button->width()) << button->text().toStdString();
  }
  EXPECT_EQ(form_.SpeedButton1->font().pixelSize(), 13);  // a short text keeps the normal size
}

// The lines the text box shows, read from its own layout.
std::vector<std::string> MemoLines(QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo->document()->documentLayout());
  for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
    layout->ensureBlockLayout(block);
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      lines.push_back(block.text().mid(line.textStart(), line.textLength()).toStdString());
    }
  }
  return lines;
}

// Sentences as users write them: the balloon shows exactly the text box's lines, and in the
// DejaVu font every line fits between the balloon's outlines.
TEST_F(BaloonFormTest, BalloonShowsTheTextBoxLinesAndTheyFitInside) {
  const QString texts[] = {
      QStringLiteral("The quick brown fox jumps over the lazy dog. Thanks a lot for everything "
                     "you did yesterday, really appreciated!"),
      QStringLiteral("Liebe Grüße und einen schönen Geburtstag wünscht dir deine Oma. Vielen "
                     "herzlichen Dank für die wunderbare Einladung zum Abendessen"),
      QStringLiteral("Supercalifragilisticexpialidocious\nok"),
      QStringLiteral("Happy birthday to you!\nHappy birthday to you!"),
  };
  form_.show();
  QApplication::processEvents();
  EXPECT_EQ(QFontInfo(BalloonTextFont()).family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(QFontInfo(form_.Memo1->font()).family(), QStringLiteral("DejaVu Sans"));
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    form_.Memo1->setPlainText(text);
    const BalloonComposition& c = form_.PaintBox2->Composition();
    const std::vector<std::string> lines = MemoLines(form_.Memo1);
    const auto texts_drawn = TextOps(c);
    ASSERT_EQ(texts_drawn.size(), lines.size());
    EXPECT_GT(lines.size(), 1u);
    const QFontMetrics metrics(BalloonTextFont());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(texts_drawn[k]->text, lines[k]);
      const int width = metrics.horizontalAdvance(QString::fromStdString(lines[k]).trimmed());
      // Inside the outlines: right of X0 + 2, left of the right edge at X0 + BW.
      EXPECT_GE(texts_drawn[k]->x, c.X0 + 2) << lines[k];
      EXPECT_LE(texts_drawn[k]->x + width, c.X0 + c.BW) << lines[k];
    }
  }
  form_.hide();
}

// The composition stays on the drawing area when the window paints itself again.
TEST_F(BaloonFormTest, RepaintShowsTheKeptComposition) {
  OpenAndRun(form_, picture_, [&] {
    const QImage first = form_.PaintBox2->grab().toImage();
    form_.PaintBox2->repaint();
    const QImage again = form_.PaintBox2->grab().toImage();
    EXPECT_EQ(first, again);
    EXPECT_EQ(again.pixel(12, 31 + 12), kPictureColour);
    EXPECT_EQ(again.pixel(14 + 61 + 2, 5), qRgb(0xB6, 0xC5, 0xDC));  // right edge shadow
    form_.SpeedButton2->click();
  });
}

}  // namespace
}  // namespace zelko
