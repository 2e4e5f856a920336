#pragma once
// TBaloonForm, the balloon designer: a text box on the left and, on the right, the live
// composition of a speech balloon holding the text above the chosen picture. "insert picture"
// saves the composition as a JPEG file in the data folder and hands its path on for insertion
// into the mail; "back to main menu" closes without saving. The window is created once and
// reused, so the text stays for the next opening.
//
// The components are public under their designed names, for the units that set their texts.

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <functional>
#include <string>

#include "balloon/BalloonPainter.h"
#include "localisation/TQuTrans2.h"
#include "platform/Platform.h"

namespace zelko {

class BaloonForm : public QDialog {
  Q_OBJECT

 public:
  // Puts the picture file at the path into the mail being written (the main window's
  // InsertPicture).
  using InsertPictureFunction = std::function<void(const std::string& path)>;

  BaloonForm(Platform& platform, const Translator& translator, InsertPictureFunction insert_picture,
             QWidget* parent = nullptr);

  // --- Components
  QFrame* Bevel2;
  QLabel* Label2;
  QPlainTextEdit* Memo1;
  BalloonView* PaintBox2;
  QPushButton* SpeedButton2;  // back to main menu
  QPushButton* SpeedButton1;  // insert picture
  QImage Image1;              // the chosen picture at its natural size
  QTimer Timer1;              // one redraw 200 ms after opening

  // --- State
  std::string BaloonSmileyFile;
  int BaloonWidth = 0;
  int BaloonHeight = 0;

  // The click dispatcher's way in: sets BaloonSmileyFile, reads the picture and shows the
  // designer modally; returns when it closes. A picture that cannot be read is reported and
  // the designer is not shown.
  void Open(const std::string& picture);
  // Caption text 1, Label2 text 77, SpeedButton2 text 78, SpeedButton1 text 79.
  void ApplyTexts();
  // Composes the picture from the text's display lines and Image1, shows it on PaintBox2 and
  // sets BaloonWidth and BaloonHeight.
  void DrawBaloon();
  // The width at which Memo1 wraps its lines.
  int MemoWrapWidth() const;

  // --- Event handlers
  void FormShow();
  void Timer1Timer();
  void Memo1Change();
  void SpeedButton1Click();
  void SpeedButton2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  void SetTexts(const QString& caption, const QString& prompt, const QString& back,
                const QString& insert);
  // Reads BaloonSmileyFile into Image1; the reader's complaint in error when it cannot.
  bool LoadPicture(QString& error);

  Platform& platform_;
  const Translator& translator_;
  InsertPictureFunction insert_picture_;
};

}  // namespace zelko
