/*
 * Converts between Qt strings and byte strings: data-file text goes through a Windows-1252 decoder
 * and encoder, and file paths go through QFile's local file-name encoding.
 */
#include "app/AnsiText.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zelko {

namespace {

constexpr char kAnsiCodePage[] = "Windows-1252";

}  // namespace

QString FromAnsi(std::string_view bytes) {
  QStringDecoder decoder(kAnsiCodePage);
  // A string_view need not end in a null byte, so its size is passed explicitly.
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string ToAnsi(const QString& text) {
  QStringEncoder encoder(kAnsiCodePage);
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace zelko
