#include "balloon/BalloonPicture.h"

#include <QImageReader>
#include <utility>

namespace zelko {

namespace {

constexpr int kPictureMemoryMiB = 256;

bool TooLarge(const QSize& size) {
  return size.width() > kMaxBalloonPictureSide || size.height() > kMaxBalloonPictureSide;
}

QString TooLargeMessage() {
  return QStringLiteral("The picture is larger than %1 x %1 pixels.").arg(kMaxBalloonPictureSide);
}

}  // namespace

bool ReadBalloonPicture(const QString& path, QImage& picture, QString& error) {
  QImageReader reader(path);
  reader.setAllocationLimit(kPictureMemoryMiB);
  if (TooLarge(reader.size())) {
    error = TooLargeMessage();
    return false;
  }
  QImage read = reader.read();
  if (read.isNull()) {
    error = reader.errorString();
    return false;
  }
  // The size a file announces need not be the size it decodes to (a GIF's frame may be larger
  // than its screen), so the picture itself is measured again.
  if (TooLarge(read.size())) {
    error = TooLargeMessage();
    return false;
  }
  picture = std::move(read);
  return true;
}

}  // namespace zelko
