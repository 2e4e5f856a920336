#pragma once
// The balloon picture on disk: 24-bit pixels encoded with libjpeg as a baseline JPEG.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace zelko {

// Rows of 24-bit RGB pixels, stride bytes apart; the memory belongs to the caller.
struct RgbPixels {
  int width = 0;
  int height = 0;
  const std::uint8_t* data = nullptr;
  std::size_t stride = 0;
};

// The largest side a JPEG file can hold.
inline constexpr int kMaxJpegSide = 65500;
// The most pixels a balloon picture may have, so that composing it stays within memory.
inline constexpr std::int64_t kMaxJpegPixels = std::int64_t{1} << 26;

// Throws std::runtime_error with a message naming the size unless a picture of this size can
// be encoded: each side from 1 to kMaxJpegSide, at most kMaxJpegPixels pixels.
void RequireJpegSize(int width, int height);

// The JPEG file of the pixels: baseline (not progressive), 3 colour components, the given
// quality. Throws std::runtime_error for an unsupported size or when libjpeg fails.
std::string EncodeJpeg(const RgbPixels& pixels, int quality);

// Saves the pixels as a JPEG of quality 90, replacing an existing file in one step, so a
// failure leaves the old file as it was. Throws std::runtime_error or std::system_error.
void SaveJpegFile(const std::string& path, const RgbPixels& pixels);

// Where the balloon designer saves its picture: D + "ZelkoData/temp2.dat.html.jpg".
std::string BalloonPicturePath(Platform& platform);

}  // namespace zelko
