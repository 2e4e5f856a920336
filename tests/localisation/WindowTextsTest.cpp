// The window texts and the category trees of the program's windows: every translated caption
// from its text number, empty captions for an empty table, the memos' lines, the add-picture
// window's tree heading, the initial categories and a language switch from the settings dialog.

#include "localisation/WindowTexts.h"

#include <gtest/gtest.h>
#include <QFontInfo>

#include <filesystem>
#include <vector>

#include "localisation/LanguageNumber.h"
#include "tests/localisation/LocalisedWindows.h"

namespace zelko {
namespace {

using test::LocalisedWindows;

// Every number of the window text table, each once.
const std::vector<int> kTableNumbers = {1,  2,  6,  11, 12, 26, 28, 29, 31, 32, 33, 35, 37, 39, 40,
                                        41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 57, 58, 59, 60,
                                        61, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81};

class WindowTextsTest : public LocalisedWindows {
 protected:
  struct Shown {
    const char* what;
    QString text;
    int number;
  };

  // What each translated component shows, with the number of the text it must show.
  std::vector<Shown> Captions() const {
    const MainWindow& m = *main_;
    const SettingsWindow& s = *settings_;
    const AddImageForm& a = *add_image_;
    const BaloonForm& b = *baloon_;
    return {
        {"main Gruppenlabel1", m.Gruppenlabel1->text(), 6},
        {"main TODOshow1", m.TODOshow1->text(), 26},
        {"main TODOWebsite1", m.TODOWebsite1->text(), 28},
        {"main TODOClose1", m.TODOClose1->text(), 29},
        {"main band", m.CoolBar1BandText->text(), 1},
        {"main caption", m.windowTitle(), 2},
        {"main SpeedButton9", m.SpeedButton9->text(), 31},
        {"main SpeedButton6", m.SpeedButton6->text(), 32},
        {"main SpeedButton8", m.SpeedButton8->text(), 33},
        {"main SpeedButton2", m.SpeedButton2->text(), 35},
        {"main SpeedButton11", m.SpeedButton11->text(), 37},
        {"main SpeedButton3", m.SpeedButton3->text(), 69},
        {"main Label1", m.Label1->text(), 70},
        {"main Label3", m.Label3->text(), 72},
        {"main SpeedButton4", m.SpeedButton4->text(), 71},
        {"main SpeedButton5", m.SpeedButton5->text(), 73},
        {"main SpeedButton7", m.SpeedButton7->text(), 74},
        {"main SpeedButton10", m.SpeedButton10->text(), 80},
        {"main SpeedButton12", m.SpeedButton12->text(), 81},
        {"about caption", about_->windowTitle(), 1},
        {"about Label11", about_->Label11->text(), 1},
        {"about BitBtn1", about_->BitBtn1->text(), 39},
        {"about GroupBox3", about_->GroupBox3->title(), 40},
        {"about BitBtn7", about_->BitBtn7->text(), 43},
        {"about Label9", about_->Label9->text(), 41},
        {"about Label12", about_->Label12->text(), 42},
        {"browser caption", browser_->windowTitle(), 1},
        {"browser BitBtn7", browser_->BitBtn7->text(), 43},
        {"question caption", question_->windowTitle(), 1},
        {"question BitBtn1", question_->BitBtn1->text(), 11},
        {"question BitBtn2", question_->BitBtn2->text(), 12},
        {"question BitBtn3", question_->BitBtn3->text(), 44},
        {"settings caption", s.windowTitle(), 1},
        {"settings GroupBox1", s.GroupBox1->title(), 45},
        {"settings GroupBox2", s.GroupBox2->title(), 48},
        {"settings GroupBox3", s.GroupBox3->title(), 50},
        {"settings BitBtn1", s.BitBtn1->text(), 47},
        {"settings BitBtn2", s.BitBtn2->text(), 51},
        {"settings BitBtn3", s.BitBtn3->text(), 43},
        {"settings Label1", s.Label1->text(), 49},
        {"welcome caption", welcome_->windowTitle(), 1},
        {"welcome GroupBox1", welcome_->GroupBox1->title(), 57},
        {"welcome GroupBox2", welcome_->GroupBox2->title(), 58},
        {"welcome Label1", welcome_->Label1->text(), 59},
        {"welcome BitBtn3", welcome_->BitBtn3->text(), 43},
        {"add-picture caption", a.windowTitle(), 1},
        {"add-picture file dialog", a.OpenPictureDialog1->windowTitle(), 75},
        {"add-picture Label1", a.Label1->text(), 76},
        {"add-picture Gruppenlabel1", a.Gruppenlabel1->text(), 6},
        {"balloon caption", b.windowTitle(), 1},
        {"balloon Label2", b.Label2->text(), 77},
        {"balloon SpeedButton2", b.SpeedButton2->text(), 78},
        {"balloon SpeedButton1", b.SpeedButton1->text(), 79},
    };
  }
};

TEST_F(WindowTextsTest, EveryComponentShowsTheTextOfItsNumber) {
  std::map<int, std::string> texts;
  for (int number : kTableNumbers) texts[number] = "T" + std::to_string(number);
  // Memo texts: lines joined by the loader with CR; a lone LF stays inside a line.
  texts[46] = "T46 first\r\nsecond\nthird";
  texts[60] = "T60\r\n\r\nafter an empty line";
  texts[61] = "T61";
  Put(data, "Zelko.def", LanguageFileOf(texts));
  CreateWindows();

  ApplyWindowTexts(*app_);

  for (const Shown& shown : Captions()) {
    EXPECT_EQ(shown.text, QStringLiteral("T%1").arg(shown.number)) << shown.what;
  }
  EXPECT_EQ(settings_->Memo1->toPlainText(), QStringLiteral("T46 first\nsecond\nthird"));
  EXPECT_EQ(settings_->Memo1->document()->blockCount(), 3);
  EXPECT_EQ(welcome_->Memo1->toPlainText(), QStringLiteral("T60\n\nafter an empty line"));
  EXPECT_EQ(welcome_->Memo2->toPlainText(), QStringLiteral("T61"));
}

TEST_F(WindowTextsTest, AnEmptyTableEmptiesEveryCaptionTheMemosAndTheFileDialogTitle) {
  CreateWindows();  // no language file anywhere
  ASSERT_EQ(app_->translator.CurrentLanguageName(), "");

  ApplyWindowTexts(*app_);

  for (const Shown& shown : Captions()) EXPECT_EQ(shown.text, QString()) << shown.what;
  for (const QPlainTextEdit* memo : {settings_->Memo1, welcome_->Memo1, welcome_->Memo2}) {
    EXPECT_EQ(memo->toPlainText(), QString());
  }
}

TEST_F(WindowTextsTest, TheAddPictureTreeHeadingIsTheMainWindowsAtThatMoment) {
  Put(data, "Zelko.def", LanguageFileOf({{6, "Kategorien"}}));
  CreateWindows();
  ApplyWindowTexts(*app_);
  EXPECT_EQ(add_image_->Gruppenlabel1->text(), QStringLiteral("Kategorien"));
  // The main window's heading is copied, not looked up again.
  main_->Gruppenlabel1->setText(QStringLiteral("Changed meanwhile"));
  add_image_->ApplyTexts(main_->Gruppenlabel1->text());
  EXPECT_EQ(add_image_->Gruppenlabel1->text(), QStringLiteral("Changed meanwhile"));
}

TEST_F(WindowTextsTest, LongSideButtonCaptionsShareTheirRowAndShowWhole) {
  Put(data, "Zelko.def",
      LanguageFileOf({{71, "Sprechblasen-Smiley gestalten"},
                      {73, "Lieblings-Smilies"},
                      {74, "Hinzuf\xFCgen"}}));
  CreateWindows();
  const int row = main_->SpeedButton5->width() + main_->SpeedButton7->width();
  const int balloon = main_->SpeedButton4->width();
  for (int run = 0; run < 2; ++run) {  // a second application finds the same room
    ApplyWindowTexts(*app_);
    EXPECT_EQ(main_->SpeedButton5->width() + main_->SpeedButton7->width(), row);
    EXPECT_EQ(main_->SpeedButton4->width(), balloon);
    for (const QToolButton* button :
         {main_->SpeedButton4, main_->SpeedButton5, main_->SpeedButton7}) {
      EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    }
  }
}

TEST_F(WindowTextsTest, TheToolBarShowsLongCaptionsWholeAndGrowsBackWithRoom) {
  Put(data, "Zelko.def",
      LanguageFileOf({{31, "Information"},
                      {32, "Hilfe"},
                      {35, "Einstellungen"},
                      {37, "Beenden"},
                      {69, "Bild hinzuf\xFCgen"},
                      {80, "Kategorie hinzuf\xFCgen"},
                      {81, "Bild / Kategorie entfernen"}}));
  CreateWindows();
  main_->resize(640, 490);
  main_->show();
  ApplyWindowTexts(*app_);
  QCoreApplication::processEvents();
  for (const QToolButton* button :
       {main_->SpeedButton3, main_->SpeedButton10, main_->SpeedButton12, main_->SpeedButton2,
        main_->SpeedButton9, main_->SpeedButton6, main_->SpeedButton11}) {
    EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
  }
  const int narrow = QFontInfo(main_->SpeedButton12->font()).pixelSize();
  main_->resize(1400, 490);
  QCoreApplication::processEvents();
  EXPECT_GT(QFontInfo(main_->SpeedButton12->font()).pixelSize(), narrow);
}

TEST(SetMemoTextTest, EveryLineBreakKindStartsALineAndTheOldContentGoes) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"one\rtwo\rthree", "one\ntwo\nthree"},
      {"one\r\ntwo", "one\ntwo"},
      {"one\ntwo", "one\ntwo"},
      {"one\r\rtwo", "one\n\ntwo"},
      {"trailing\r", "trailing\n"},
      {"", ""},
  };
  QPlainTextEdit memo;
  for (const auto& c : cases) {
    memo.setPlainText(QStringLiteral("old content"));
    SetMemoText(&memo, QString::fromLatin1(c.text));
    EXPECT_EQ(memo.toPlainText(), QString::fromLatin1(c.shown)) << c.text;
  }
}

// --- The category trees

class CategoryTreesTest : public LocalisedWindows {
 protected:
  void WithCategories(const std::string& definitions) {
    Put(data, "ZelkoData/pics.1share.def", definitions);
    Put(data, "ZelkoData/owncats.dat", "");
    CreateWindows();
    RefreshCategories(*app_);
  }
};

TEST_F(CategoryTreesTest, BothTreesSelectTheFirstGrandchildElseTheFirstChildElseTheTop) {
  const struct {
    const char* definitions;
    const char* selected;
  } cases[] = {
      {"[Smilies]s\r\n-[Happy]h\r\n--[Grin]g\r\n-[Sad]s\r\n", "Grin"},
      {"[Smilies]s\r\n-[Happy]h\r\n-[Sad]s\r\n--[Tears]t\r\n", "Happy"},
      {"[Alone]a\r\n[Smilies]s\r\n-[Happy]h\r\n", "Alone"},
      {"", ""},
  };
  for (const auto& c : cases) {
    WithCategories(c.definitions);
    EXPECT_EQ(Selected(main_->TreeView1), QString::fromLatin1(c.selected)) << c.definitions;
    EXPECT_EQ(Selected(add_image_->TreeView1), QString::fromLatin1(c.selected)) << c.definitions;
    EXPECT_EQ(add_image_->TreeView1->topLevelItemCount(), main_->TreeView1->topLevelItemCount());
  }
}

TEST_F(CategoryTreesTest, SelectingTheInitialCategoryShowsItsPage) {
  const std::string page = data + "ZelkoData/temp.htm";
  Put(program, "ZelkoData/base.dat", "<html><body >");
  Put(program, "ZelkoData/s/h/a.gif", "GIF89a");
  WithCategories("[Smilies]s\r\n-[Happy]h\r\n");
  EXPECT_NE(Read(page).find("a.gif"), std::string::npos);
}

// --- A switch of the language in the settings dialog

class LanguageSwitchTest : public LocalisedWindows {
 protected:
  LanguageSwitchTest() {
    Put(program, "Zelko.t00",
        LanguageFileOf({{0, "Deutsch"},
                        {2, "Deutscher Titel"},
                        {6, "Kategorien"},
                        {46, "Erste Zeile\r\nzweite Zeile"},
                        {50, "Sprache"}}));
    Put(program, "Zelko.t01",
        LanguageFileOf({{0, "English"},
                        {2, "English title"},
                        {6, "Categories"},
                        {46, "First line\r\nsecond line"},
                        {50, "Language"}}));
    Put(program, "ZelkoData/pics.1share.t00", "[Tiere]tiere\r\n-[Hunde]hunde\r\n");
    Put(program, "ZelkoData/pics.1share.t01", "[Animals]tiere\r\n-[Dogs]hunde\r\n");
    Put(data, "ZelkoData/pics.1share.def", "[Tiere]tiere\r\n-[Hunde]hunde\r\n");
    Put(data, "ZelkoData/owncats.dat", "");
    Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=0\r\n");
    Put(data, "Zelko.def", Read(program + "Zelko.t00"));
    CreateWindows();
    ShowInstalledLanguage(*app_);
    settings_->show();  // FormShow fills the language list
  }
  ~LanguageSwitchTest() override { settings_->hide(); }

  void Pick(int index) {
    settings_->ComboBox2->setCurrentIndex(index);
    emit settings_->ComboBox2->activated(index);
  }
};

TEST_F(LanguageSwitchTest, APickRelabelsEveryOpenWindowAndRebuildsTheTrees) {
  ASSERT_EQ(settings_->ComboBox2->count(), 2);
  EXPECT_EQ(settings_->ComboBox2->currentText(), QStringLiteral("Deutsch"));
  EXPECT_EQ(main_->windowTitle(), QStringLiteral("Deutscher Titel"));
  EXPECT_EQ(Selected(main_->TreeView1), QStringLiteral("Hunde"));
  std::filesystem::remove(data + "ZelkoData/temp.htm");

  Pick(1);

  EXPECT_TRUE(settings_->isVisible());
  EXPECT_EQ(settings_->GroupBox3->title(), QStringLiteral("Language"));
  EXPECT_EQ(settings_->Memo1->toPlainText(), QStringLiteral("First line\nsecond line"));
  EXPECT_EQ(main_->windowTitle(), QStringLiteral("English title"));
  EXPECT_EQ(add_image_->Gruppenlabel1->text(), QStringLiteral("Categories"));
  EXPECT_EQ(main_->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Animals"));
  EXPECT_EQ(Selected(main_->TreeView1), QStringLiteral("Dogs"));
  EXPECT_EQ(Selected(add_image_->TreeView1), QStringLiteral("Dogs"));
  EXPECT_TRUE(std::filesystem::exists(data + "ZelkoData/temp.htm"));
  EXPECT_EQ(ReadLanguageNumber(platform), 1);
}

TEST_F(LanguageSwitchTest, PickingTheLanguageInForceRelabelsNothing) {
  main_->setWindowTitle(QStringLiteral("untouched"));
  main_->TreeView1->clearSelection();
  Pick(0);
  EXPECT_EQ(main_->windowTitle(), QStringLiteral("untouched"));
  EXPECT_EQ(Selected(main_->TreeView1), QString());
}

}  // namespace
}  // namespace zelko
