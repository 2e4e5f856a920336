#include "balloon/BalloonComposer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zelko {
namespace {

using Kind = BalloonOp::Kind;
using P = BalloonPiece;

BalloonOp Piece(P piece, int x, int y) {
  return {Kind::kPiece, piece, x, y, {}};
}

TEST(BalloonStepTest, RoundsExactHalvesToEven) {
  const int first[] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 32, 35};
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(BalloonStep(i), first[i]) << "i = " << i;
  EXPECT_EQ(BalloonStep(10), 30);   // 29.5
  EXPECT_EQ(BalloonStep(30), 88);   // 88.5
  EXPECT_EQ(BalloonStep(50), 148);  // 147.5
  EXPECT_EQ(BalloonStep(70), 206);  // 206.5
}

TEST(BalloonMeasureTest, FollowsTheLongestLine) {
  EXPECT_EQ(BalloonMeasure(0), 14);
  EXPECT_EQ(BalloonMeasure(1), 20);
  EXPECT_EQ(BalloonMeasure(8), 61);
}

// The whole list for one short line above a picture 10 pixels wide, so the balloon's left side
// is at 0 and every position can be read off directly.
TEST(ComposeBalloonTest, DrawsTheStepsInOrder) {
  const auto width = [](std::string_view) { return 6; };
  const BalloonComposition c = ComposeBalloon({"a"}, 10, 24, width);
  const std::vector<BalloonOp> expected = {
      {},
      Piece(P::kObenLinks, 0, 0),
      Piece(P::kInks, 0, 3),
      Piece(P::kInks, 0, 13),
      Piece(P::kUntenLinks, 0, 21),
      Piece(P::kObenRechts, 3, 0),
      Piece(P::kObenRechts, 6, 0),
      Piece(P::kObenRechts, 9, 0),
      Piece(P::kObenRechts, 12, 0),
      Piece(P::kUntenRechts, 3, 21),
      Piece(P::kUntenRechts, 6, 21),
      Piece(P::kUntenRechts, 9, 21),
      Piece(P::kUntenRechts, 12, 21),
      Piece(P::kRechts, 20, 3),
      Piece(P::kRechts, 20, 11),
      Piece(P::kObenLinks, 0, 0),
      {Kind::kText, P::kObenLinks, 8, 4, "a"},
      {Kind::kPicture, P::kObenLinks, 0, 31, {}},
  };
  EXPECT_EQ(c.ops, expected);
  EXPECT_EQ(c.BaloonWidth, 23);
  EXPECT_EQ(c.BaloonHeight, 55);
}

struct ComposeCase {
  const char* name;
  std::vector<std::string> lines;
  int picture_width;
  int picture_height;
  int pixels_per_character;  // of the balloon font
  int x0, bw, yb;
  int longest_line;
  int text_x;  // of every line
  int picture_y;
  int balloon_width, balloon_height;
};

class ComposeBalloonCases : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeBalloonCases, PlacesBalloonTextAndPicture) {
  const ComposeCase& k = GetParam();
  const auto width = [&](std::string_view text) {
    return k.pixels_per_character * CharacterCount(text);
  };
  const BalloonComposition c = ComposeBalloon(k.lines, k.picture_width, k.picture_height, width);
  EXPECT_EQ(c.X0, k.x0);
  EXPECT_EQ(c.BW, k.bw);
  EXPECT_EQ(c.Yb, k.yb);
  EXPECT_EQ(c.LongestLine, k.longest_line);
  EXPECT_EQ(c.BaloonWidth, k.balloon_width);
  EXPECT_EQ(c.BaloonHeight, k.balloon_height);
  // The composed picture is (Sw + BW − 7) × (16n + 15 + Sh).
  EXPECT_EQ(c.BaloonWidth, k.picture_width + c.BW - 7);
  EXPECT_EQ(c.BaloonHeight, 16 * static_cast<int>(k.lines.size()) + 15 + k.picture_height);

  int line = 0;
  for (const BalloonOp& op : c.ops) {
    if (op.kind == Kind::kText) {
      EXPECT_EQ(op.text, k.lines[line]);
      EXPECT_EQ(op.x, k.text_x);
      EXPECT_EQ(op.y, 4 + 14 * line);
      ++line;
    }
  }
  EXPECT_EQ(line, static_cast<int>(k.lines.size()));
  EXPECT_EQ(c.ops.back(), (BalloonOp{Kind::kPicture, P::kObenLinks, 0, k.picture_y, {}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeBalloonCases,
    ::testing::Values(
        // No text: a balloon without side edges, the picture at y 15.
        ComposeCase{"EmptyText", {}, 30, 20, 6, 20, 14, 5, -1, 0, 15, 37, 35},
        ComposeCase{"Cool", {"Cool :-)"}, 32, 32, 6, 22, 61, 21, 0, 30, 31, 86, 63},
        // The balloon's left part lies left of the drawing area.
        ComposeCase{"PictureNarrowerThanTen", {"Hi"}, 6, 6, 6, -4, 26, 21, 0, 4, 31, 25, 37},
        // Text wider than the balloon: the offset is halved toward zero (−55 / 2 = −27).
        ComposeCase{"TextWiderThanBalloon", {"abc"}, 20, 10, 30, 10, 32, 21, 0, -17, 31, 45, 41},
        ComposeCase{
            "LongestOfSeveral", {"ab", "abcde", "abcd"}, 20, 20, 6, 10, 43, 53, 1, 18, 63, 56, 83},
        ComposeCase{"EmptyLinesCount", {"", "x", ""}, 20, 20, 6, 10, 20, 53, 1, 18, 63, 33, 83}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposeBalloonTest, MeasuresTheFirstOfEquallyLongLines) {
  const std::map<std::string, int, std::less<>> widths = {{"abcd", 10}, {"wxyz", 99}, {"ab", 5}};
  const auto width = [&](std::string_view text) { return widths.find(text)->second; };
  const BalloonComposition c = ComposeBalloon({"ab", "abcd", "wxyz"}, 20, 20, width);
  EXPECT_EQ(c.LongestLine, 1);
  EXPECT_EQ(c.LongestWidth, 10);
  EXPECT_EQ(c.BW, 38);  // step(9) + 11
}

std::vector<BalloonOp> PiecesOf(const BalloonComposition& c, P piece) {
  std::vector<BalloonOp> found;
  std::copy_if(c.ops.begin(), c.ops.end(), std::back_inserter(found),
               [&](const BalloonOp& op) { return op.kind == Kind::kPiece && op.piece == piece; });
  return found;
}

// The top and bottom edge pieces (12 wide) end where the right edge pieces (4 wide) end, for
// every line length, so the last of them forms the corners.
TEST(ComposeBalloonTest, EdgesMeetAtTheRightSide) {
  const auto width = [](std::string_view text) { return 6 * CharacterCount(text); };
  for (int length = 0; length <= 60; ++length) {
    const BalloonComposition c = ComposeBalloon({std::string(length, 'x')}, 24, 24, width);
    const auto top = PiecesOf(c, P::kObenRechts);
    const auto bottom = PiecesOf(c, P::kUntenRechts);
    const auto right = PiecesOf(c, P::kRechts);
    ASSERT_EQ(top.size(), static_cast<std::size_t>(2 * length + 2));
    ASSERT_EQ(bottom.size(), top.size());
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(top.back().x + 12, right.front().x + 4) << "length " << length;
    EXPECT_EQ(bottom.back().x, top.back().x);
  }
}

// The left edge steps 10 pixels, the right edge 8: from four lines on, the left edge runs on
// below the 12 pixels high bottom-left corner piece.
TEST(ComposeBalloonTest, LeftEdgeRunsOnBelowTheCornerFromFourLines) {
  const auto width = [](std::string_view) { return 6; };
  for (int n = 1; n <= 6; ++n) {
    const BalloonComposition c =
        ComposeBalloon(std::vector<std::string>(static_cast<std::size_t>(n), "x"), 24, 24, width);
    const auto left = PiecesOf(c, P::kInks);
    const auto right = PiecesOf(c, P::kRechts);
    ASSERT_EQ(left.size(), static_cast<std::size_t>(2 * n));
    ASSERT_EQ(right.size(), left.size());
    EXPECT_EQ(left.back().y, 3 + 10 * (2 * n - 1));
    EXPECT_EQ(right.back().y, 3 + 8 * (2 * n - 1));
    EXPECT_EQ(left.back().y + 12 > c.Yb + 12, n >= 4) << n << " lines";
  }
}

}  // namespace
}  // namespace zelko
