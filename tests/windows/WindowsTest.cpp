// The information and prompt windows on Qt's offscreen platform: the closing question and its
// answers, the name prompt, the web page window's navigation rule, the survey's closing words,
// the about window's table and links, the welcome window's texts and the progress bar's look.

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>

#include "app/AppContext.h"
#include "app/BrowserHost.h"
#include "library/QueryWindow.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"
#include "windows/AboutWindow.h"
#include "windows/BrowserWindow.h"
#include "windows/QuestionDialog.h"
#include "windows/StatusWindow.h"
#include "windows/SurveyWindow.h"
#include "windows/WelcomeWindow.h"

namespace zelko {
namespace {

class WindowsTest : public ::testing::Test {
 protected:
  WindowsTest() {
    platform_.local_app_data = temp_.Path() + "share/";
    // Numbered sections [n] each hold their text in CRLF lines, and [END] closes the table. Entry
    // 60 contains a lone CR and entry 61 a lone LF; the welcome test expects both as line breaks.
    temp_.Write("share/Quendel/Zelko/Zelko.def",
                "[0]\r\nTestsprache\r\n[1]\r\nZelko\r\n[4]\r\nhelp@example.org\r\n"
                "[10]\r\nVersion:\r\n[11]\r\nYes\r\n[12]\r\nNo\r\n[14]\r\nCopyright:\r\n"
                "[15]\r\nMade by:\r\n[16]\r\nLanguage:\r\n[17]\r\nLicence:\r\n"
                "[18]\r\nFreeware\r\n[43]\r\nContinue\r\n[44]\r\nTo the tray\r\n"
                "[60]\r\nFirst line\rSecond line\r\nThird line\r\n[61]\r\nOne\nTwo\r\n"
                "[END]\r\n");
    // Loads the table just written, whose entries later tests expect as captions and cell texts.
    app_.translator.InitTranslation("Zelko");
  }

  // Runs the steps once the next modal window is shown.
  static void WhenShown(std::function<void()> steps) {
    // singleShot with 0 queues the steps on the event loop, which first runs them once the modal
    // dialog's own loop is spinning. The steps must therefore be queued before the blocking call
    // that shows the window.
    QTimer::singleShot(0, [steps = std::move(steps)] { steps(); });
  }

  test::TempFolder temp_;
  FakePlatform platform_;
  BrowserHost browsers_{QStringLiteral("/nonexistent/zelko-browser"), 1000};
  AppContext app_{platform_, "", browsers_};
};

// --- The closing question

struct QuestionCase {
  bool three_buttons;
  bool preset_yes;
  const char* action;  // "Ja", "nein", "taskbar" or "close"
  bool answer;
  // The form's Tag after the dialog closes: kYes, kNo or kToTaskbar.
  int tag;
};

TEST_F(WindowsTest, TheClosingQuestionReturnsTheAnswerAndKeepsThePresetWhenClosed) {
  QuestionDialogForm form(app_);
  // Closing without a button keeps the preset: a preset of yes gives true with kYes, and a preset
  // of no gives false with kNo. The tray button answers false with kToTaskbar.
  const QuestionCase cases[] = {
      {false, false, "Ja", true, QuestionDialogForm::kYes},
      {false, true, "nein", false, QuestionDialogForm::kNo},
      {false, false, "close", false, QuestionDialogForm::kNo},
      {false, true, "close", true, QuestionDialogForm::kYes},
      {true, false, "taskbar", false, QuestionDialogForm::kToTaskbar},
      {true, true, "close", true, QuestionDialogForm::kYes},
      {true, false, "Ja", true, QuestionDialogForm::kYes},
  };
  for (const QuestionCase& c : cases) {
    bool wide_button_shown = false;
    QString question;
    WhenShown([&] {
      // The steps run while the dialog is shown, so the wide button's visibility and the question
      // are read at that moment.
      wide_button_shown = form.BitBtn3->isVisible();
      question = form.Label1->text();
      const std::string action = c.action;
      if (action == "Ja") form.BitBtn1->click();
      if (action == "nein") form.BitBtn2->click();
      if (action == "taskbar") form.BitBtn3->click();
      if (action == "close") form.reject();
    });
    const bool answer = c.three_buttons
                            ? AskCloseOrHide(app_, QStringLiteral("Quit?"), c.preset_yes)
                            : AskCloseQuestion(app_, QStringLiteral("Quit?"), c.preset_yes);
    EXPECT_EQ(answer, c.answer) << c.action << " " << c.three_buttons << c.preset_yes;
    EXPECT_EQ(form.Tag, c.tag) << c.action;
    EXPECT_EQ(wide_button_shown, c.three_buttons);
    EXPECT_EQ(question, QStringLiteral("Quit?"));
  }
}

TEST_F(WindowsTest, TheTwoButtonQuestionIsTheLowerWindow) {
  QuestionDialogForm form(app_);
  int heights[2] = {0, 0};
  WhenShown([&] {
    heights[0] = form.frameGeometry().height();
    form.reject();
  });
  AskCloseQuestion(app_, QStringLiteral("Quit?"), false);
  WhenShown([&] {
    heights[1] = form.frameGeometry().height();
    form.reject();
  });
  AskCloseOrHide(app_, QStringLiteral("Quit?"), false);
  // The two-button window is 145 high and the three-button window 207, both 351 wide with a
  // centred question label 281 wide.
  EXPECT_EQ(heights[0], 145);
  EXPECT_EQ(heights[1], 207);
  EXPECT_EQ(form.width(), 351);
  EXPECT_EQ(form.Label1->width(), 281);
  EXPECT_TRUE(form.Label1->alignment() & Qt::AlignHCenter);
}

TEST_F(WindowsTest, TheQuestionTakesItsCaptionsFromTheTable) {
  QuestionDialogForm form(app_);
  // The captions come from table entries 1, 11, 12 and 44.
  form.ApplyTexts();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zelko"));
  EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("Yes"));
  EXPECT_EQ(form.BitBtn2->text(), QStringLiteral("No"));
  EXPECT_EQ(form.BitBtn3->text(), QStringLiteral("To the tray"));
}

// --- The name prompt

TEST_F(WindowsTest, TheNamePromptStartsEmptyWithTheWelcomeCaptionAndKeepsTextOnClose) {
  QueryForm query(app_);
  WelcomeForm welcome(app_);
  welcome.ApplyTexts();
  // Text left over from an earlier use must be cleared when the prompt is shown.
  query.Edit1->setText(QStringLiteral("the last name"));
  QString shown_text = QStringLiteral("unset");
  WhenShown([&] {
    shown_text = query.Edit1->text();
    query.Edit1->setText(QStringLiteral("Fotos: Urlaub"));
    query.close();  // the close box
  });
  AskCategoryName(app_, QStringLiteral("Name?"));
  // The prompt is shown empty, but closing it with the close box keeps the text typed in the
  // meantime.
  EXPECT_EQ(shown_text, QString());
  EXPECT_EQ(query.Label1->text(), QStringLiteral("Name?"));
  // The button caption equals table entry 43.
  EXPECT_EQ(query.BitBtn3->text(), QStringLiteral("Continue"));
  EXPECT_EQ(query.Edit1->text(), QStringLiteral("Fotos: Urlaub"));
  EXPECT_EQ(query.Edit1->width(), 209);
}

// --- The web page window and the survey

TEST_F(WindowsTest, TheWebPageWindowLetsOnlyTheFirstPageInAndSendsTheRestOut) {
  BrowserForm form(app_);
  bool cancel = true;
  // One navigation may pass and clears the flag. Every later navigation is cancelled, and
  // NavigationCancelled hands its address to the platform to open.
  form.PassFirstNavigation = true;
  form.WebBrowser1BeforeNavigate2(QStringLiteral("https://example.org/sources"), cancel);
  EXPECT_FALSE(cancel);
  EXPECT_FALSE(form.PassFirstNavigation);
  form.WebBrowser1BeforeNavigate2(QStringLiteral("https://example.org/link"), cancel);
  EXPECT_TRUE(cancel);
  form.NavigationCancelled(QStringLiteral("https://example.org/link"));
  EXPECT_EQ(platform_.opened, std::vector<std::string>{"https://example.org/link"});
}

TEST(SurveyWindowTest, ClosingWordsCountAnywhereInAnyCase) {
  const struct {
    const char* url;
    bool closes;
  } cases[] = {
      {"file:///tmp/thanks.html?leave=CLOSE", true}, {"https://example.org/ClearAll", true},
      {"https://example.org/closed-survey", true},   {"https://example.org/survey?step=2", false},
      {"https://example.org/clos/e", false},
  };
  for (const auto& c : cases) {
    // A closing word counts in any case and anywhere in the address, query included; clos/e shows
    // the word must appear without a break.
    EXPECT_EQ(IsSurveyClosingAddress(QString::fromLatin1(c.url)), c.closes) << c.url;
  }
}

// --- The about window

TEST_F(WindowsTest, TheAboutTableShowsVersionYearsMakerLanguageAndLicence) {
  AboutForm form(app_);
  form.show();
  const auto cell = [](QTableWidget* grid, int row) { return grid->item(row, 0)->text(); };
  const QString titles[] = {
      "", "Version:", "", "Copyright:", "Made by:", "Language:", "Licence:", "", ""};
  const QString values[] = {"",         "3.5", "", kCopyrightYears, "Quendel", "Testsprache",
                            "Freeware", "",    ""};
  ASSERT_EQ(form.StringGrid1->rowCount(), 9);
  for (int row = 0; row < 9; ++row) {
    EXPECT_EQ(cell(form.StringGrid1, row), titles[row]) << row;
    EXPECT_EQ(cell(form.StringGrid2, row), values[row]) << row;
    EXPECT_EQ(form.StringGrid1->rowHeight(row), 20);
  }
  EXPECT_FALSE(form.StringGrid1->isEnabled());
  EXPECT_EQ(form.StringGrid1->width(), 200);
  EXPECT_EQ(form.StringGrid2->width(), 100);
  form.hide();
}

TEST_F(WindowsTest, TheMailLinkOpensTheSupportAddress) {
  AboutForm form(app_);
  // Opens mailto: followed by table entry 4 through the platform, which the fake records.
  form.Label12Click();
  EXPECT_EQ(platform_.opened, std::vector<std::string>{"mailto:help@example.org"});
}

// --- The welcome window

TEST_F(WindowsTest, TheWelcomeTextsKeepTheirLinesAndTheLabelTogglesTheCheckBox) {
  WelcomeForm form(app_);
  form.ApplyTexts();
  // Entry 60's lone CR and its CRLF both become line breaks, and entry 61's lone LF stays a line
  // break.
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("First line\nSecond line\nThird line"));
  EXPECT_EQ(form.Memo2->toPlainText(), QStringLiteral("One\nTwo"));
  EXPECT_FALSE(form.CheckBox2->isChecked());
  // Each click on the label flips the check box: off, then on, then off again.
  form.Label1Click();
  EXPECT_TRUE(form.CheckBox2->isChecked());
  form.Label1Click();
  EXPECT_FALSE(form.CheckBox2->isChecked());
  EXPECT_FALSE(form.OpenedFromSettings);
  // ShowWelcome marks the window as opened from the settings and shows it.
  form.ShowWelcome();
  EXPECT_TRUE(form.OpenedFromSettings);
  EXPECT_TRUE(form.isVisible());
  form.hide();
}

// --- The progress window

bool Near(QColor colour, int r, int g, int b) {
  constexpr int kTolerance = 24;
  return std::abs(colour.red() - r) <= kTolerance && std::abs(colour.green() - g) <= kTolerance &&
         std::abs(colour.blue() - b) <= kTolerance;
}

TEST_F(WindowsTest, TheProgressBarHasTheDesignedGradients) {
  StatusForm form(app_);
  EXPECT_EQ(form.size(), QSize(300, 22));
  EXPECT_EQ(form.XiProgressBar1->maximum(), 100);
  // A maximum of 4 at position 2 fills the left half, so x = 60 samples the bar and x = 240 the
  // background.
  form.XiProgressBar1->setMaximum(4);
  form.SetPosition(2);
  const QImage bar = form.XiProgressBar1->grab().toImage();
  // Two rows above the bottom edge, inside the border; on a bar 22 pixels high this is row 20.
  const int bottom = bar.height() - 2;
  // Column 0 at mid height samples the border.
  EXPECT_TRUE(Near(bar.pixelColor(0, 11), 128, 86, 0)) << "border";
  EXPECT_TRUE(Near(bar.pixelColor(60, 1), 255, 222, 155)) << "bar top";
  EXPECT_TRUE(Near(bar.pixelColor(60, bottom), 183, 123, 0)) << "bar bottom";
  EXPECT_TRUE(Near(bar.pixelColor(240, 1), 255, 236, 198)) << "background top";
  EXPECT_TRUE(Near(bar.pixelColor(240, bottom), 255, 255, 255)) << "background bottom";
}

}  // namespace
}  // namespace zelko
