#include "balloon/BalloonPieces.h"

#include <string_view>

namespace zelko {

namespace {

// The pieces drawn as character maps: '.' white, 'a' outer outline, 'b' inner outline,
// 's' shadow, 'S' the shadow's corner pixel. The right edge's columns are inner outline,
// outer outline, shadow, shadow; the top and bottom edge pieces end in the same columns
// (8 to 11), so the last of them joins the right edge as the corner.

constexpr std::string_view kObenLinks[] = {
    "..aaaaaaaaaaaaaaaaaa",
    ".abbbbbbbbbbbbbbbbbb",
    "ab..................",
};

constexpr std::string_view kInks[] = {
    "ab", "ab", "ab", "ab", "ab", "ab", "ab", "ab", "ab", "ab", "ab", "ab",
};

constexpr std::string_view kObenRechts[] = {
    "aaaaaaaa....",
    "bbbbbbbba...",
    "........bas.",
    "........bass",
};

constexpr std::string_view kUntenRechts[] = {
    "bbbbbbbbbass",
    "aaaaaaaaa.ss",
    "sssssssssss.",
    "ssssssssssS.",
};

constexpr std::string_view kRechts[] = {
    "bass", "bass", "bass", "bass", "bass", "bass", "bass", "bass", "bass", "bass", "bass", "bass",
};

// The bottom-left corner; below the bottom row the pointer narrows down to its tip in the
// last row, 10 pixels from the left side, toward the picture's upper right corner.
constexpr std::string_view kUntenLinks[] = {
    "abbbbbbbbbbbbbbbbb..", ".aaaaaaaaaaaaaaaaa..", "..ssssssssssssssss..", "..ssssssssssssssss..",
    "............a....bss", "............a...bss.", "...........a...bss..", "...........a..bss...",
    "...........a.bss....", "..........a.bss.....", "..........abss......", "..........ass.......",
};

std::uint32_t Colour(char c) {
  switch (c) {
    case 'a':
      return kBalloonOutlineOuter;
    case 'b':
      return kBalloonOutlineInner;
    case 's':
      return kBalloonShadow;
    case 'S':
      return kBalloonShadowCorner;
    default:
      return kBalloonWhite;
  }
}

template <std::size_t Rows>
PiecePixels FromMap(const std::string_view (&map)[Rows]) {
  PiecePixels pixels;
  pixels.width = static_cast<int>(map[0].size());
  pixels.height = static_cast<int>(Rows);
  for (std::string_view row : map) {
    for (char c : row) pixels.rgb.push_back(Colour(c));
  }
  return pixels;
}

}  // namespace

PiecePixels BalloonPiecePixels(BalloonPiece piece) {
  switch (piece) {
    case BalloonPiece::kObenLinks:
      return FromMap(kObenLinks);
    case BalloonPiece::kInks:
      return FromMap(kInks);
    case BalloonPiece::kObenRechts:
      return FromMap(kObenRechts);
    case BalloonPiece::kUntenRechts:
      return FromMap(kUntenRechts);
    case BalloonPiece::kRechts:
      return FromMap(kRechts);
    case BalloonPiece::kUntenLinks:
      return FromMap(kUntenLinks);
  }
  return {};
}

}  // namespace zelko
