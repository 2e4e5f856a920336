/*
 * Tests the JPEG writer and the picture's path. The output of EncodeJpeg is decoded again with
 * libjpeg to check its size, component count, baseline mode, quantisation steps and colours.
 * SaveJpegFile must replace an existing file, and on failure it must keep the old file and leave
 * nothing new behind. BalloonPicturePath is checked against a fake platform's data folder.
 * TwoColours supplies padded RGB rows, so any mistake in using the stride shows up in the decoded
 * colours.
 */
#include "balloon/JpegFile.h"

#include <gtest/gtest.h>

#include <cstdio>
//
#include <jpeglib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  int components = 0;
  bool progressive = true;
  int luminance_first = 0;  // quantiser of the first and last coefficient of table 0
  int luminance_last = 0;
  std::vector<std::uint8_t> rgb;
};

// Decodes with libjpeg; its default error handler ends the test program on a broken file.
Decoded Decode(const std::string& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  // jpeg_mem_src reads directly from the string's buffer, so bytes must stay alive until the
  // decompressor is destroyed.
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  Decoded d;
  d.progressive = info.progressive_mode;
  // The quantisation tables are available once jpeg_read_header has parsed the file, before
  // decompression starts. Index 0 is the DC step and index 63 is the last coefficient.
  d.luminance_first = info.quant_tbl_ptrs[0]->quantval[0];
  d.luminance_last = info.quant_tbl_ptrs[0]->quantval[63];
  // Requesting RGB output makes libjpeg convert from the file's colour space, so the decoded bytes
  // compare directly with the red and blue input.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  d.width = static_cast<int>(info.output_width);
  d.height = static_cast<int>(info.output_height);
  // num_components is the file's component count, which is 3 for colour, not the output count.
  d.components = info.num_components;
  // Three bytes per pixel because RGB output was requested. Unlike the input, the rows are packed
  // with no padding.
  d.rgb.resize(static_cast<std::size_t>(d.width * d.height * 3));
  while (info.output_scanline < info.output_height) {
    // Reads one row per call. output_scanline advances after each read, so the pointer moves to
    // the next packed row.
    JSAMPROW row = d.rgb.data() + info.output_scanline * d.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return d;
}

// Upper half red, lower half blue, rows padded to the stride with grey bytes.
struct TwoColours {
  // Five extra bytes make each row's stride differ from 3 * width. An encoder that ignored the
  // stride would pick up grey padding and shift later rows.
  static constexpr std::size_t kPadding = 5;
  int width, height;
  std::vector<std::uint8_t> bytes;

  TwoColours(int w, int h) : width(w), height(h) {
    // Fills everything, padding included, with 0x80 first. The loop then overwrites only the 3 * w
    // pixel bytes of each row.
    bytes.assign(Stride() * static_cast<std::size_t>(h), 0x80);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &bytes[Stride() * y + 3 * x];
        // With h = 30, rows 0 to 14 are red (220, 20, 20) and rows 15 to 29 are blue (20, 20,
        // 220).
        p[0] = y < h / 2 ? 220 : 20;
        p[1] = 20;
        p[2] = y < h / 2 ? 20 : 220;
      }
    }
  }
  std::size_t Stride() const { return 3 * static_cast<std::size_t>(width) + kPadding; }
  // The returned pixels point into bytes, so the TwoColours object must outlive their use. A
  // temporary passed to SaveJpegFile lives until the end of that full expression.
  RgbPixels Pixels() const { return {width, height, bytes.data(), Stride()}; }
};

TEST(EncodeJpegTest, WritesABaselineColourJpegOfQualityNinety) {
  const TwoColours picture(40, 30);
  const Decoded d = Decode(EncodeJpeg(picture.Pixels(), 90));
  EXPECT_EQ(d.width, 40);
  EXPECT_EQ(d.height, 30);
  EXPECT_EQ(d.components, 3);
  EXPECT_FALSE(d.progressive);
  // The standard luminance table (16 ... 99) scaled to 20 % for quality 90.
  EXPECT_EQ(d.luminance_first, 3);
  EXPECT_EQ(d.luminance_last, 20);
  // Rows are taken at the stride: no padding byte bleeds into the picture.
  const auto pixel = [&](int x, int y) {
    return &d.rgb[static_cast<std::size_t>((y * 40 + x) * 3)];
  };
  // The sampled rows avoid the red–blue boundary at row 15, where compression blurs the colours.
  // The tolerance of 12 absorbs the remaining loss.
  for (int y : {2, 12, 17, 27}) {
    for (int x : {1, 20, 38}) {
      const std::uint8_t* p = pixel(x, y);
      const bool red = y < 15;
      EXPECT_NEAR(p[0], red ? 220 : 20, 12) << x << "," << y;
      EXPECT_NEAR(p[1], 20, 12) << x << "," << y;
      EXPECT_NEAR(p[2], red ? 20 : 220, 12) << x << "," << y;
    }
  }
}

TEST(EncodeJpegTest, RefusesSizesAJpegCannotHold) {
  const std::uint8_t pixel[3] = {0, 0, 0};
  // Zero or negative sides and 65501 on either side are refused, while 65500 by 1 passes. 8193 x
  // 8193 is refused even though each side is below 65500, so the check covers more than each side
  // alone.
  for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-3, 5}, {65501, 1}, {1, 65501}, {8193, 8193}}) {
    EXPECT_THROW(EncodeJpeg({w, h, pixel, 3}, 90), std::runtime_error) << w << " x " << h;
  }
  EXPECT_NO_THROW(RequireJpegSize(65500, 1));
}

class SaveJpegFileTest : public ::testing::Test {
 protected:
  test::TempFolder temp_;
};

TEST_F(SaveJpegFileTest, TwoSavesLeaveOnlyTheSecondPicture) {
  const std::string path = temp_.Path() + "temp2.dat.html.jpg";
  SaveJpegFile(path, TwoColours(16, 8).Pixels());
  // The second save over the same path must replace the first. The listing afterwards must show
  // only this one name, and the decoded width must be 24.
  SaveJpegFile(path, TwoColours(24, 12).Pixels());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(temp_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"temp2.dat.html.jpg"});
  EXPECT_EQ(Decode(test::TempFolder::Read(path)).width, 24);
}

TEST_F(SaveJpegFileTest, FailureKeepsTheOldFileAndLeavesNothingElse) {
  const std::string path = temp_.Path() + "temp2.dat.html.jpg";
  temp_.Write("temp2.dat.html.jpg", "old");
  // Empty pixels must fail without touching the existing content "old".
  EXPECT_THROW(SaveJpegFile(path, {0, 0, nullptr, 0}), std::runtime_error);
  EXPECT_EQ(test::TempFolder::Read(path), "old");
  // A missing parent folder gives std::system_error, and that folder must not be created.
  EXPECT_THROW(SaveJpegFile(temp_.Path() + "missing/picture.jpg", TwoColours(4, 4).Pixels()),
               std::system_error);
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() + "missing"));
  // Exactly one entry remains, the untouched old file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}), 1);
}

TEST(BalloonPicturePathTest, LiesInTheDataFoldersZelkoData) {
  FakePlatform platform;
  platform.local_app_data = "/home/anna/.local/share/";
  // The path is local_app_data followed by the vendor, program and data folders and the fixed file
  // name.
  EXPECT_EQ(BalloonPicturePath(platform),
            "/home/anna/.local/share/Quendel/Zelko/ZelkoData/temp2.dat.html.jpg");
}

}  // namespace
}  // namespace zelko
