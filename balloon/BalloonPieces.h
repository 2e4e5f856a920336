#pragma once
// The pixels of the six balloon pieces, 24-bit colours on white: a light grey outline two
// pixels wide and a blue-grey shadow along the right and lower sides.

#include <cstdint>
#include <vector>

#include "balloon/BalloonComposer.h"

namespace zelko {

inline constexpr std::uint32_t kBalloonWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBalloonOutlineOuter = 0xF4F2F2;
inline constexpr std::uint32_t kBalloonOutlineInner = 0xF3F1F1;
inline constexpr std::uint32_t kBalloonShadow = 0xB6C5DC;
inline constexpr std::uint32_t kBalloonShadowCorner =
    0xA8B9D5;  // one pixel, where the shadows meet

struct PiecePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row from the top

  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

PiecePixels BalloonPiecePixels(BalloonPiece piece);

}  // namespace zelko
