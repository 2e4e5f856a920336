#include "balloon/BalloonComposer.h"

#include <cstdint>

namespace zelko {

namespace {

// Piece sizes and offsets that the placement rules rely on.
constexpr int kEdgeInset = 3;        // edges start 3 pixels in from the balloon's corner
constexpr int kLeftEdgeStep = 10;    // left edge pieces, one every 10 pixels
constexpr int kRightEdgeStep = 8;    // right edge pieces, one every 8 pixels
constexpr int kLineHeight = 16;      // balloon height per line
constexpr int kBottomRow = 5;        // the bottom row's top is 16n + 5
constexpr int kTextTop = 4;          // first text line's top
constexpr int kTextLineStep = 14;    // distance of the text lines
constexpr int kPictureGap = 20;      // from the bottom measure to the picture
constexpr int kBottomMeasure = -5;   // the balloon's height is 16n − 5
constexpr int kPictureOverlap = 10;  // the balloon starts this far left of the picture's right

BalloonOp Piece(BalloonPiece piece, int x, int y) {
  return {BalloonOp::Kind::kPiece, piece, x, y, {}};
}

}  // namespace

int BalloonStep(int i) {
  // 2.95 × i = 295 × i / 100, rounded in integers so that exact halves are exact.
  const std::int64_t hundredths = 295 * static_cast<std::int64_t>(i);
  std::int64_t whole = hundredths / 100;
  const std::int64_t rest = hundredths % 100;
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return static_cast<int>(whole);
}

int BalloonMeasure(int characters) {
  return BalloonStep(2 * characters + 1) + 11;
}

BalloonComposition ComposeBalloon(const std::vector<std::string>& lines, int picture_width,
                                  int picture_height, const TextWidth& text_width) {
  BalloonComposition c;
  const int n = static_cast<int>(lines.size());
  int longest = 0;  // L
  for (int k = 0; k < n; ++k) {
    const int characters = CharacterCount(lines[k]);
    if (c.LongestLine < 0 || characters > longest) {
      c.LongestLine = k;
      longest = characters;
    }
  }
  c.LongestWidth = c.LongestLine < 0 ? 0 : text_width(lines[c.LongestLine]);
  c.X0 = picture_width - kPictureOverlap;
  c.BW = BalloonMeasure(longest);
  c.Yb = kLineHeight * n + kBottomRow;

  c.ops.push_back({});
  c.ops.push_back(Piece(BalloonPiece::kObenLinks, c.X0, 0));
  for (int i = 0; i < 2 * n; ++i) {
    c.ops.push_back(Piece(BalloonPiece::kInks, c.X0, kEdgeInset + kLeftEdgeStep * i));
  }
  c.ops.push_back(Piece(BalloonPiece::kUntenLinks, c.X0, c.Yb));
  for (int i = 0; i < 2 * longest + 2; ++i) {
    c.ops.push_back(Piece(BalloonPiece::kObenRechts, c.X0 + kEdgeInset + BalloonStep(i), 0));
  }
  for (int i = 0; i < 2 * longest + 2; ++i) {
    c.ops.push_back(Piece(BalloonPiece::kUntenRechts, c.X0 + kEdgeInset + BalloonStep(i), c.Yb));
  }
  for (int i = 0; i < 2 * n; ++i) {
    c.ops.push_back(Piece(BalloonPiece::kRechts, c.X0 + c.BW, kEdgeInset + kRightEdgeStep * i));
  }
  c.ops.push_back(Piece(BalloonPiece::kObenLinks, c.X0, 0));
  // Every line starts where the longest one is centred; C++ division truncates toward zero.
  const int text_x = c.X0 + (c.BW + kEdgeInset - c.LongestWidth) / 2;
  for (int k = 0; k < n; ++k) {
    c.ops.push_back({BalloonOp::Kind::kText, BalloonPiece::kObenLinks, text_x,
                     kTextTop + kTextLineStep * k, lines[k]});
  }
  c.BaloonHeight = kLineHeight * n + kBottomMeasure;
  c.BaloonWidth = c.X0 + c.BW + kEdgeInset;
  c.ops.push_back(
      {BalloonOp::Kind::kPicture, BalloonPiece::kObenLinks, 0, c.BaloonHeight + kPictureGap, {}});
  c.BaloonHeight += kPictureGap + picture_height;
  return c;
}

}  // namespace zelko
