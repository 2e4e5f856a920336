#pragma once
// TAboutForm, the about window: the maker's mark and the program's name, a turning globe that
// opens the homepage, a table of version, copyright, maker, language and licence, links to the
// homepage and to the support address, and the picture sources shown in the web page window.

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include "app/AppContext.h"
#include "windows/WindowLook.h"

namespace zelko {

// The years shown beside the copyright.
inline constexpr char kCopyrightYears[] = "2003 - 2025";
inline constexpr char kMakerName[] = "Quendel";

class AboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit AboutForm(AppContext& app);
  ~AboutForm() override;

  // --- Components
  QLabel* Image1;              // the maker's mark, 66 × 65
  QLabel* Label10;             // the maker's name
  QLabel* Label11;             // the program's name
  QLabel* Image2;              // the program's icon, 32 × 32
  ClickablePicture* AniIcon7;  // opens the homepage
  QMovie AniIcon7Movie;
  QFrame* Panel1;
  QTableWidget* StringGrid1;  // row titles
  QTableWidget* StringGrid2;  // values
  QGroupBox* GroupBox3;       // "Supportinformationen: "
  QLabel* Image3;
  LinkLabel* Label9;  // homepage
  QLabel* Image4;
  LinkLabel* Label12;    // e-mail
  QPushButton* BitBtn1;  // "Bildquellen"
  QPushButton* BitBtn7;  // "weiter"

  // Caption and Label11 text 1, BitBtn1 text 39, GroupBox3 text 40, BitBtn7 text 43, Label9
  // text 41, Label12 text 42.
  void ApplyTexts();

  // --- Event handlers
  // Fills the table: version, years, maker, language and licence.
  void FormShow();
  void Label9Click();
  void Label12Click();
  void BitBtn1Click();
  void BitBtn7Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  AppContext& app_;
};

}  // namespace zelko
