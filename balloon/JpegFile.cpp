#include "balloon/JpegFile.h"

// libjpeg's header needs the definitions of <cstdio> first.
#include <cstdio>
//
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include "app/AtomicFile.h"
#include "library/Catalogue.h"

namespace zelko {

namespace {

constexpr int kBalloonJpegQuality = 90;

// One compression. It lives in the caller of Compress, so that nothing in the frame that
// calls setjmp changes before libjpeg jumps back on an error.
struct Compression {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf failed{};
  char message[JMSG_LENGTH_MAX] = {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;

  Compression() = default;
  Compression(const Compression&) = delete;
  Compression& operator=(const Compression&) = delete;
  ~Compression() {
    jpeg_destroy_compress(&info);
    std::free(buffer);
  }
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* compression = static_cast<Compression*>(info->client_data);
  info->err->format_message(info, compression->message);
  std::longjmp(compression->failed, 1);
}

void IgnoreWarning(j_common_ptr) {}

bool Compress(Compression* c, const RgbPixels* pixels, int quality) {
  c->info.err = jpeg_std_error(&c->errors);
  c->errors.error_exit = ErrorExit;
  c->errors.output_message = IgnoreWarning;
  c->info.client_data = c;
  if (setjmp(c->failed) != 0) return false;
  jpeg_create_compress(&c->info);
  jpeg_mem_dest(&c->info, &c->buffer, &c->size);
  c->info.image_width = static_cast<JDIMENSION>(pixels->width);
  c->info.image_height = static_cast<JDIMENSION>(pixels->height);
  c->info.input_components = 3;
  c->info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c->info);  // baseline sequential, Huffman tables of the standard
  jpeg_set_quality(&c->info, quality, TRUE);
  jpeg_start_compress(&c->info, TRUE);
  while (c->info.next_scanline < c->info.image_height) {
    // libjpeg only reads the row; its interface has no const.
    JSAMPROW row = const_cast<JSAMPROW>(pixels->data + pixels->stride * c->info.next_scanline);
    jpeg_write_scanlines(&c->info, &row, 1);
  }
  jpeg_finish_compress(&c->info);
  return true;
}

}  // namespace

void RequireJpegSize(int width, int height) {
  if (width > 0 && height > 0 && width <= kMaxJpegSide && height <= kMaxJpegSide &&
      std::int64_t{width} * height <= kMaxJpegPixels) {
    return;
  }
  throw std::runtime_error("A picture of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels cannot be saved as a JPEG file.");
}

std::string EncodeJpeg(const RgbPixels& pixels, int quality) {
  RequireJpegSize(pixels.width, pixels.height);
  Compression compression;
  if (!Compress(&compression, &pixels, quality)) {
    throw std::runtime_error(std::string("JPEG encoding failed: ") + compression.message);
  }
  return std::string(reinterpret_cast<const char*>(compression.buffer), compression.size);
}

void SaveJpegFile(const std::string& path, const RgbPixels& pixels) {
  WriteFileAtomically(path, EncodeJpeg(pixels, kBalloonJpegQuality));
}

std::string BalloonPicturePath(Platform& platform) {
  return ZelkoDataFolder(platform) + "temp2.dat.html.jpg";
}

}  // namespace zelko
