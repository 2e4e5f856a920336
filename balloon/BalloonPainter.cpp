#include "balloon/BalloonPainter.h"

#include <QFontMetrics>
#include <array>
#include <stdexcept>

#include "balloon/BalloonPieces.h"
#include "balloon/JpegFile.h"

namespace zelko {

namespace {

constexpr int kTextPixels = 11;
const QColor kTextColour(0x80, 0x80, 0x80);
constexpr int kPieceCount = 6;

QImage PieceImage(BalloonPiece piece) {
  const PiecePixels pixels = BalloonPiecePixels(piece);
  QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) image.setPixel(x, y, 0xFF000000u | pixels.At(x, y));
  }
  return image;
}

std::array<QImage, kPieceCount> PieceImages() {
  std::array<QImage, kPieceCount> images;
  for (int i = 0; i < kPieceCount; ++i) images[i] = PieceImage(static_cast<BalloonPiece>(i));
  return images;
}

}  // namespace

QFont BalloonTextFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kTextPixels);
  return font;
}

TextWidth WidthIn(const QFont& font) {
  return [metrics = QFontMetrics(font)](std::string_view utf8) {
    return metrics.horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  };
}

void PaintBalloon(QPainter& painter, const QRect& area, const BalloonComposition& composition,
                  const QImage& picture) {
  const std::array<QImage, kPieceCount> pieces = PieceImages();
  const QFont font = BalloonTextFont();
  const int ascent = QFontMetrics(font).ascent();
  painter.setFont(font);
  painter.setPen(kTextColour);
  painter.setBackground(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  for (const BalloonOp& op : composition.ops) {
    switch (op.kind) {
      case BalloonOp::Kind::kClear:
        painter.fillRect(area, Qt::white);
        break;
      case BalloonOp::Kind::kPiece:
        painter.drawImage(op.x, op.y, pieces[static_cast<int>(op.piece)]);
        break;
      case BalloonOp::Kind::kText:
        painter.drawText(op.x, op.y + ascent, QString::fromStdString(op.text));
        break;
      case BalloonOp::Kind::kPicture:
        painter.drawImage(op.x, op.y, picture);
        break;
    }
  }
}

QImage RenderBalloon(const BalloonComposition& composition, const QImage& picture) {
  RequireJpegSize(composition.BaloonWidth, composition.BaloonHeight);
  QImage image(composition.BaloonWidth, composition.BaloonHeight, QImage::Format_RGB888);
  if (image.isNull()) throw std::runtime_error("There is not enough memory for the picture.");
  QPainter painter(&image);
  PaintBalloon(painter, image.rect(), composition, picture);
  return image;
}

BalloonView::BalloonView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BalloonView::Show(BalloonComposition composition, QImage picture) {
  composition_ = std::move(composition);
  picture_ = std::move(picture);
  update();
}

void BalloonView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  PaintBalloon(painter, rect(), composition_, picture_);
}

}  // namespace zelko
