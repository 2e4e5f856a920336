// The language chooser: it waits for a pick only on a first start, cannot be dismissed
// without one, and its OK installs the language and relabels the windows.

#include "localisation/LanguageForm.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "localisation/LanguageChoice.h"
#include "localisation/LanguageNumber.h"
#include "tests/localisation/LocalisedWindows.h"

namespace zelko {
namespace {

// Sets up two languages that define only texts 0 and 2, an English variant for one definition, a
// German working copy of language 0, and a marker file Zelko.cho holding "3.5".
class LanguageFormTest : public test::LocalisedWindows {
 protected:
  LanguageFormTest() {
    Put(program, "Zelko.t00", LanguageFileOf({{0, "Deutsch"}, {2, "Deutscher Titel"}}));
    Put(program, "Zelko.t01", LanguageFileOf({{0, "English"}, {2, "English title"}}));
    Put(program, "ZelkoData/pics.1share.t01", "[Animals]tiere\r\n");
    Put(data, "ZelkoData/pics.1share.def", "[Tiere]tiere\r\n");
    Put(data, "ZelkoData/owncats.dat", "");
    Put(data, "Zelko.ini", "[Zelko]\r\nlanguage=0\r\n");
    Put(data, "Zelko.def", Read(program + "Zelko.t00"));
    Put(data, "Zelko.cho", "3.5");
  }

  // Waiting means shown and not minimized.
  bool WaitsForTheUser(const LanguageForm& form) const {
    return form.isVisible() && !(form.windowState() & Qt::WindowMinimized);
  }

  // A chooser that should close by itself but waits for the user is closed as a failure.
  void FailWhenItWaits(LanguageForm& form) const {
    // The failure closes the chooser as rejected, so ShowChooser returns instead of blocking the
    // test.
    WhenTrue(
        &form, [&] { return WaitsForTheUser(form); },
        [&] {
          ADD_FAILURE() << "the chooser waits for a pick";
          form.done(QDialog::Rejected);
        });
  }

  static void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
  }
};

// The watch is armed before ShowChooser because ShowChooser does not return until the chooser
// closes; the steps run while it waits.
TEST_F(LanguageFormTest, OnAFirstStartItWaitsForAPickAndItsOkInstallsIt) {
  CreateWindows("/FirstStart");
  LanguageForm form(*app_);
  EXPECT_FALSE(IsLanguageChosen(platform));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zelko"));
  // The two prompts are fixed English and German lines, not texts from the language files.
  EXPECT_EQ(form.Label1->text(), QStringLiteral("Please select your language:"));
  EXPECT_EQ(form.Label2->text(), QString::fromUtf16(u"Bitte wählen Sie Ihre Sprache aus:"));
  ASSERT_EQ(form.ComboBox1->count(), 2);
  EXPECT_EQ(form.ComboBox1->itemText(1), QStringLiteral("English"));
  // No item is preselected, and OK stays disabled until a pick is made, as enabled_before_pick
  // records.
  EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
  EXPECT_FALSE(form.ComboBox1->isEditable());

  bool enabled_before_pick = true;
  WhenTrue(
      &form, [&] { return WaitsForTheUser(form); },
      [&] {
        enabled_before_pick = form.BitBtn1->isEnabled();
        form.ComboBox1->setCurrentIndex(1);
        emit form.ComboBox1->activated(1);
        form.BitBtn1->click();
      });
  form.ShowChooser();

  EXPECT_FALSE(enabled_before_pick);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // OK leaves the marker's content unchanged, stores number 1, installs the English variant and
  // relabels the main window and its tree.
  EXPECT_EQ(Read(data + "Zelko.cho"), "3.5");
  EXPECT_EQ(ReadLanguageNumber(platform), 1);
  EXPECT_EQ(Read(data + "ZelkoData/pics.1share.def"), "[Animals]tiere\r\n");
  EXPECT_EQ(main_->windowTitle(), QStringLiteral("English title"));
  EXPECT_EQ(main_->TreeView1->topLevelItem(0)->text(0), QStringLiteral("Animals"));
}

TEST_F(LanguageFormTest, NeitherEscapeNorReturnNorTheCloseBoxLeadOnWithoutAPick) {
  CreateWindows("/firststart");
  LanguageForm form(*app_);
  bool still_open = false;
  // Escape, Return and close are each tried while nothing is picked, and the chooser must still be
  // visible after all three; only the pick followed by OK ends it.
  WhenTrue(
      &form, [&] { return WaitsForTheUser(form); },
      [&] {
        Press(&form, Qt::Key_Escape);
        Press(&form, Qt::Key_Return);
        form.close();
        still_open = form.isVisible();
        form.ComboBox1->setCurrentIndex(0);
        emit form.ComboBox1->activated(0);
        form.BitBtn1->click();
      });
  form.ShowChooser();
  EXPECT_TRUE(still_open);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(ReadLanguageNumber(platform), 0);
}

TEST_F(LanguageFormTest, WithTheMarkerItClosesAtOnceAndInstallsNothing) {
  // The marker file exists in every test here; with a start argument other than the first-start
  // one, the chooser must close by itself as rejected and leave the marker and the working copy
  // untouched.
  Put(data, "Zelko.cho", "written by an earlier version");
  const std::string working_copy = Read(data + "Zelko.def");
  CreateWindows("/minime");
  LanguageForm form(*app_);
  FailWhenItWaits(form);
  form.ShowChooser();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Read(data + "Zelko.cho"), "written by an earlier version");
  EXPECT_EQ(Read(data + "Zelko.def"), working_copy);
}

TEST_F(LanguageFormTest, WithoutAnyLanguageFileNothingCanBeChosenAndItDoesNotWait) {
  // With no language file the list is empty, and the chooser returns rejected without waiting and
  // records no choice.
  std::filesystem::remove(program + "Zelko.t00");
  std::filesystem::remove(program + "Zelko.t01");
  CreateWindows("/firststart");
  LanguageForm form(*app_);
  EXPECT_EQ(form.ComboBox1->count(), 0);
  FailWhenItWaits(form);
  form.ShowChooser();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(IsLanguageChosen(platform));
}

}  // namespace
}  // namespace zelko
