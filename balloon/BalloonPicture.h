#pragma once
// Reading the picture that the balloon designer puts below its balloon. Pictures of the library
// are small: a larger one is refused before it is decoded, and decoding keeps within a memory
// limit, so that no picture file can take the program's memory.

#include <QImage>
#include <QString>

namespace zelko {

inline constexpr int kMaxBalloonPictureSide = 8192;

// Reads the picture file into picture. False, with the reason in error and picture unchanged,
// when the file cannot be read as a picture or is wider or higher than kMaxBalloonPictureSide.
bool ReadBalloonPicture(const QString& path, QImage& picture, QString& error);

}  // namespace zelko
