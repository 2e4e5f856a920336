#pragma once
// The balloon picture as a list of drawing steps: a speech balloon built from six small
// pieces around the text lines, and the chosen picture below its lower left corner. The
// window paints the list on its drawing area; saving renders the same list into a picture.

#include <string>
#include <vector>

#include "balloon/BalloonLines.h"

namespace zelko {

// The six pieces of the balloon's outline (their pixels: balloon/BalloonPieces.h).
enum class BalloonPiece {
  kObenLinks,    // i_obenlinks: top-left corner
  kInks,         // i_inks: left edge
  kObenRechts,   // i_obenrechts: top edge, its right end the top-right corner
  kUntenRechts,  // i_untenrechts: bottom edge, its right end the bottom-right corner
  kRechts,       // i_rechts: right edge
  kUntenLinks,   // i_untenlinks: bottom-left corner with the pointer toward the picture
};

// One drawing step, with its top-left corner at (x, y) of the drawing area.
struct BalloonOp {
  enum class Kind {
    kClear,    // fill the whole drawing area with white
    kPiece,    // a balloon piece at its natural size, opaque
    kText,     // a text line in the balloon font, on an opaque white background
    kPicture,  // the chosen picture as loaded
  };
  Kind kind = Kind::kClear;
  BalloonPiece piece = BalloonPiece::kObenLinks;  // for kPiece
  int x = 0;
  int y = 0;
  std::string text;  // for kText, UTF-8

  bool operator==(const BalloonOp&) const = default;
};

struct BalloonComposition {
  std::vector<BalloonOp> ops;  // in drawing order
  int X0 = 0;                  // left side of the balloon
  int BW = 0;                  // horizontal measure of the balloon
  int Yb = 0;                  // top of the bottom row
  int LongestLine = -1;        // index of the measured line; -1 without lines
  int LongestWidth = 0;        // its width in the balloon font (W)
  int BaloonWidth = 0;         // size of the composed picture
  int BaloonHeight = 0;
};

// The nearest integer to 2.95 × i, an exact half going to the even neighbour.
int BalloonStep(int i);

// BW for a longest line of the given number of characters: step(2 × characters + 1) + 11.
int BalloonMeasure(int characters);

// Composes the balloon for the display lines above a picture of the given size. The longest
// line is the first one of the greatest character count; text_width measures it in the
// balloon's font.
BalloonComposition ComposeBalloon(const std::vector<std::string>& lines, int picture_width,
                                  int picture_height, const TextWidth& text_width);

}  // namespace zelko
