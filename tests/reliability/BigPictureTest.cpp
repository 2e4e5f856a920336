// A picture of 20,000 x 20,000 pixels chosen for the balloon: refused with its reason before it
// is decoded, whatever kind of picture file it is. The files hold only what a reader looks at
// first, so the test needs neither the disk nor the time of a real one.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "balloon/BalloonPicture.h"
#include "balloon/JpegFile.h"
#include "tests/support/TempFolder.h"

namespace zelko {
namespace {

constexpr unsigned kSide = 20000;

std::string BigEndian(unsigned value, int bytes) {
  std::string out;
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFF);
  }
  return out;
}

// The check sum PNG chunks end with (CRC-32, reflected, polynomial 0xEDB88320).
unsigned Crc32(const std::string& bytes) {
  unsigned crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<unsigned char>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const unsigned crc = Crc32(body);
  return BigEndian(static_cast<unsigned>(data.size()), 4) + body + BigEndian(crc, 4);
}

// The head of a PNG file of that size: what a reader sees first.
std::string HugePng() {
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         PngChunk("IHDR",
                  BigEndian(kSide, 4) + BigEndian(kSide, 4) + std::string("\x08\x02\0\0\0", 5)) +
         PngChunk("IDAT", "x") + PngChunk("IEND", "");
}

// A real baseline JPEG file whose frame header is changed to that size.
std::string HugeJpeg() {
  const std::vector<std::uint8_t> pixels(8 * 8 * 3, 128);
  std::string jpeg = EncodeJpeg({8, 8, pixels.data(), 8 * 3}, 90);
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  jpeg.replace(frame + 5, 4, BigEndian(kSide, 2) + BigEndian(kSide, 2));
  return jpeg;
}

// The head of a GIF file whose picture has that size.
std::string HugeGif() {
  const auto little = [](unsigned value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  };
  return "GIF89a" + little(kSide) + little(kSide) + std::string("\0\0\0", 3) + "," + little(0) +
         little(0) + little(kSide) + little(kSide) + std::string("\0\x02\x02\x44\x01\0;", 8);
}

TEST(BigPicture, IsRefusedWithItsReason) {
  test::TempFolder temp;
  for (const auto& [name, bytes] :
       {std::pair{"huge.png", HugePng()}, {"huge.jpg", HugeJpeg()}, {"huge.gif", HugeGif()}}) {
    QImage picture;
    QString error;
    EXPECT_FALSE(
        ReadBalloonPicture(QString::fromStdString(temp.Write(name, bytes)), picture, error))
        << name;
    EXPECT_TRUE(picture.isNull()) << name;
    EXPECT_TRUE(error.contains(QStringLiteral("8192"))) << name << ": " << error.toStdString();
  }
}

}  // namespace
}  // namespace zelko
