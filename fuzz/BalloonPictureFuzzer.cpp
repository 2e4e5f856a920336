// The balloon designer's picture loading: any file under a picture's name is read or refused
// with a reason, and a picture that is read keeps within the size the designer takes.

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "balloon/BalloonPicture.h"
#include "fuzz/FuzzSupport.h"

using namespace zelko;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the name's ending, which the reader tries first.
  static const char* const kEndings[] = {".gif", ".png", ".jpg", ".gra"};
  const std::string path = fuzz::ScratchFolder() + "picture" + kEndings[data[0] % 4];
  fuzz::PutFile(path, fuzz::Bytes(data + 1, size - 1));

  QImage picture;
  QString error;
  if (ReadBalloonPicture(QString::fromStdString(path), picture, error)) {
    fuzz::Check(!picture.isNull(), "a picture that was read is there");
    fuzz::Check(
        picture.width() <= kMaxBalloonPictureSide && picture.height() <= kMaxBalloonPictureSide,
        "a picture that was read keeps within the designer's size");
  } else {
    fuzz::Check(picture.isNull(), "a refused picture leaves nothing behind");
    fuzz::Check(!error.isEmpty(), "a refusal gives its reason");
  }
  return 0;
}
