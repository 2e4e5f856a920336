#pragma once
// Carrying out a balloon composition with Qt: on the designer's drawing area, and into the
// picture that is saved.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "balloon/BalloonComposer.h"

namespace zelko {

// The balloon text's font: DejaVu Sans, 11 pixels. Its regular weight is about as wide per
// character as the balloon's measure allows (5.9 pixels); its bold weight would run past the
// balloon's sides on longer lines.
QFont BalloonTextFont();

// The composer's measuring function for a font.
TextWidth WidthIn(const QFont& font);

// Carries out the steps in order; the clearing step fills the area.
void PaintBalloon(QPainter& painter, const QRect& area, const BalloonComposition& composition,
                  const QImage& picture);

// The composition as a 24-bit picture of BaloonWidth × BaloonHeight pixels, also where it is
// larger than the drawing area. Throws std::runtime_error when it is too large to be saved.
QImage RenderBalloon(const BalloonComposition& composition, const QImage& picture);

// PaintBox2: shows the last composition and repaints it whenever the window needs it.
class BalloonView : public QWidget {
 public:
  explicit BalloonView(QWidget* parent);

  void Show(BalloonComposition composition, QImage picture);
  const BalloonComposition& Composition() const { return composition_; }
  QImage Render() const { return RenderBalloon(composition_, picture_); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BalloonComposition composition_;
  QImage picture_;
};

}  // namespace zelko
