#include "balloon/BalloonPieces.h"

#include <gtest/gtest.h>

#include <set>

namespace zelko {
namespace {

using P = BalloonPiece;

bool IsOutline(std::uint32_t c) {
  return c == kBalloonOutlineOuter || c == kBalloonOutlineInner;
}
bool IsShadow(std::uint32_t c) {
  return c == kBalloonShadow || c == kBalloonShadowCorner;
}

TEST(BalloonPiecesTest, HaveTheirSizesAndOnlyTheBalloonColours) {
  const struct {
    P piece;
    int width, height;
  } sizes[] = {{P::kObenLinks, 20, 3},   {P::kInks, 2, 12},   {P::kObenRechts, 12, 4},
               {P::kUntenRechts, 12, 4}, {P::kRechts, 4, 12}, {P::kUntenLinks, 20, 12}};
  int corner_pixels = 0;
  for (const auto& s : sizes) {
    const PiecePixels pixels = BalloonPiecePixels(s.piece);
    EXPECT_EQ(pixels.width, s.width);
    EXPECT_EQ(pixels.height, s.height);
    ASSERT_EQ(pixels.rgb.size(), static_cast<std::size_t>(s.width * s.height));
    for (std::uint32_t c : pixels.rgb) {
      EXPECT_TRUE(c == kBalloonWhite || IsOutline(c) || IsShadow(c)) << std::hex << c;
      corner_pixels += c == kBalloonShadowCorner;
    }
  }
  EXPECT_EQ(corner_pixels, 1);
}

// The shadow lies along the right and lower sides only.
TEST(BalloonPiecesTest, TopAndLeftPiecesHaveNoShadow) {
  for (P piece : {P::kObenLinks, P::kInks}) {
    for (std::uint32_t c : BalloonPiecePixels(piece).rgb) EXPECT_FALSE(IsShadow(c));
  }
}

TEST(BalloonPiecesTest, EdgesAreTwoPixelsOfOutlineAndShadow) {
  const PiecePixels right = BalloonPiecePixels(P::kRechts);
  const PiecePixels left = BalloonPiecePixels(P::kInks);
  for (int y = 0; y < 12; ++y) {
    EXPECT_TRUE(IsOutline(right.At(0, y)) && IsOutline(right.At(1, y)));
    EXPECT_TRUE(IsShadow(right.At(2, y)) && IsShadow(right.At(3, y)));
    EXPECT_TRUE(IsOutline(left.At(0, y)) && IsOutline(left.At(1, y)));
  }
  const PiecePixels bottom = BalloonPiecePixels(P::kUntenRechts);
  for (int x = 0; x < 8; ++x) {
    EXPECT_TRUE(IsOutline(bottom.At(x, 0)) && IsOutline(bottom.At(x, 1)));
    EXPECT_TRUE(IsShadow(bottom.At(x, 2)) && IsShadow(bottom.At(x, 3)));
  }
}

// The last top and bottom edge pieces end in the right edge's four columns; the left edge
// continues the top-left corner's left side.
TEST(BalloonPiecesTest, CornersJoinTheEdges) {
  const PiecePixels right = BalloonPiecePixels(P::kRechts);
  const PiecePixels top = BalloonPiecePixels(P::kObenRechts);
  const PiecePixels bottom = BalloonPiecePixels(P::kUntenRechts);
  const PiecePixels top_left = BalloonPiecePixels(P::kObenLinks);
  const PiecePixels left = BalloonPiecePixels(P::kInks);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(top.At(8 + x, 3), right.At(x, 0));
    EXPECT_EQ(bottom.At(8 + x, 0), right.At(x, 0));
  }
  for (int x = 0; x < 2; ++x) EXPECT_EQ(top_left.At(x, 2), left.At(x, 0));
}

// The pointer reaches the bottom row 10 pixels from the piece's left side, nothing left of it.
TEST(BalloonPiecesTest, PointerEndsAtColumnTenOfTheBottomRow) {
  const PiecePixels corner = BalloonPiecePixels(P::kUntenLinks);
  const int bottom = corner.height - 1;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(corner.At(x, bottom), kBalloonWhite) << x;
  EXPECT_TRUE(IsOutline(corner.At(10, bottom)));
  // Below the bottom row's outline and shadow (rows 0 to 3) the pointer has an outline on
  // both sides in every row.
  for (int y = 4; y < bottom; ++y) {
    std::set<int> outline;
    for (int x = 0; x < corner.width; ++x) {
      if (IsOutline(corner.At(x, y))) outline.insert(x);
    }
    EXPECT_EQ(outline.size(), 2u) << "row " << y;
  }
}

}  // namespace
}  // namespace zelko
