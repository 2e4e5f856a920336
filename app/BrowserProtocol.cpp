/*
 * Frames messages for the helper connection and cuts received bytes back into them. Encode writes
 * the fields in a fixed order behind a four-byte big-endian body length. Next reads them back in
 * that same order and stream version, so both sides must change together, and it returns nothing
 * until a whole frame is buffered.
 */
#include "app/BrowserProtocol.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <stdexcept>

namespace zelko::browser {

namespace {

// Far above any page address or clipboard picture; a larger length means garbage.
constexpr quint32 kMaxMessageBytes = 256u * 1024u * 1024u;
constexpr int kLengthBytes = 4;

}  // namespace

QByteArray Encode(const Message& message) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << static_cast<quint8>(message.kind) << message.view << message.text << message.flag
      << message.number << message.formats << message.data;
  QByteArray framed(kLengthBytes, '\0');
  // The length counts only the body, so a 10-byte body goes out as 14 bytes.
  qToBigEndian(static_cast<quint32>(body.size()), framed.data());
  return framed + body;
}

std::optional<Message> MessageReader::Next() {
  if (buffer_.size() < kLengthBytes) return std::nullopt;
  const quint32 length = qFromBigEndian<quint32>(buffer_.constData());
  // Checked before waiting for the rest, so a garbage length fails at once instead of buffering
  // data for it.
  if (length > kMaxMessageBytes) throw std::runtime_error("browser message too long");
  if (static_cast<quint64>(buffer_.size()) < kLengthBytes + static_cast<quint64>(length)) {
    return std::nullopt;
  }
  const QByteArray body = buffer_.mid(kLengthBytes, length);
  // The frame leaves the buffer before parsing, so one that then throws as malformed is already
  // consumed.
  buffer_.remove(0, kLengthBytes + length);

  QDataStream in(body);
  in.setVersion(QDataStream::Qt_6_0);
  Message message;
  quint8 kind = 0;
  in >> kind >> message.view >> message.text >> message.flag >> message.number >> message.formats >>
      message.data;
  if (in.status() != QDataStream::Ok || kind > static_cast<quint8>(Kind::kCopied) ||
      message.formats.size() != message.data.size()) {
    throw std::runtime_error("malformed browser message");
  }
  message.kind = static_cast<Kind>(kind);
  return message;
}

}  // namespace zelko::browser
