// The messages between the program and its browser helper: every message comes out as it went
// in, however the bytes are cut on the way, and bytes that are no message are refused.

#include "app/BrowserProtocol.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <stdexcept>
#include <vector>

namespace zelko::browser {
namespace {

// One message of each shape: text, flag, a number wider than 32 bits, and parallel lists of
// formats and binary data. The binary data includes NULs, and its length is given so that they are
// kept.
std::vector<Message> SampleMessages() {
  return {
      {.kind = Kind::kNavigate, .view = 2, .text = "file:///home/u%C3%A4/temp.htm"},
      {.kind = Kind::kAnswer, .view = 7, .flag = true},
      {.kind = Kind::kWindow, .view = 1, .number = 0x1234567890ull},
      {.kind = Kind::kClipboard,
       .formats = {"text/html", "application/x-qt-image"},
       .data = {QByteArray("<img src=\"a\">"), QByteArray("\x89PNG\0\1\2", 7)}},
      {.kind = Kind::kCopied, .view = 3, .flag = false},
  };
}

// Every field is compared, including those a kind leaves at their defaults, so no field may leak
// from one message into the next.
void ExpectSame(const Message& got, const Message& sent) {
  EXPECT_EQ(got.kind, sent.kind);
  EXPECT_EQ(got.view, sent.view);
  EXPECT_EQ(got.text, sent.text);
  EXPECT_EQ(got.flag, sent.flag);
  EXPECT_EQ(got.number, sent.number);
  EXPECT_EQ(got.formats, sent.formats);
  EXPECT_EQ(got.data, sent.data);
}

TEST(BrowserProtocolTest, MessagesArriveWholeHoweverTheBytesAreCut) {
  QByteArray stream;
  for (const Message& message : SampleMessages()) stream += Encode(message);

  // The stream is fed in slices of 1, 3 and 7 bytes, then whole. The small slices cut through
  // length prefixes and bodies. Next is drained after each slice, so messages must come out as
  // soon as they are complete.
  for (const qsizetype piece : {qsizetype{1}, qsizetype{3}, qsizetype{7}, stream.size()}) {
    MessageReader reader;
    std::vector<Message> got;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
      reader.Append(stream.mid(at, piece));
      while (auto message = reader.Next()) got.push_back(*message);
    }
    const std::vector<Message> sent = SampleMessages();
    ASSERT_EQ(got.size(), sent.size()) << "pieces of " << piece;
    for (std::size_t i = 0; i < sent.size(); ++i) ExpectSame(got[i], sent[i]);
  }
}

TEST(BrowserProtocolTest, BytesThatAreNoMessageAreRefused) {
  // Only a four-byte big-endian length prefix, declaring a body far larger than the reader
  // accepts.
  QByteArray too_long(4, '\0');
  qToBigEndian(quint32{0xFFFFFFF0u}, too_long.data());

  QByteArray unknown_kind = Encode({.kind = Kind::kNavigate});
  // Overwrites the fifth byte, the first after the length prefix, with a value the test treats as
  // no known kind.
  unknown_kind[4] = char(99);

  QByteArray cut_short = Encode({.kind = Kind::kNavigate, .text = "file:///x"});
  cut_short.chop(3);
  // The prefix is rewritten to fit the shortened bytes. The framing is consistent, but the body
  // ends early, so the reader must refuse it rather than wait.
  qToBigEndian(quint32(cut_short.size() - 4), cut_short.data());

  for (const QByteArray& bytes : {too_long, unknown_kind, cut_short}) {
    MessageReader reader;
    reader.Append(bytes);
    EXPECT_THROW(reader.Next(), std::runtime_error);
  }
}

// Here the prefix still declares the full length. One byte short therefore means no message yet
// rather than an error.
TEST(BrowserProtocolTest, AnIncompleteMessageWaitsForTheRest) {
  const QByteArray bytes = Encode({.kind = Kind::kLoadFinished, .text = "file:///a", .flag = true});
  MessageReader reader;
  reader.Append(bytes.left(bytes.size() - 1));
  EXPECT_FALSE(reader.Next().has_value());
  reader.Append(bytes.right(1));
  const auto message = reader.Next();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->text, "file:///a");
  // The finished message is handed out once; a second Next finds nothing.
  EXPECT_FALSE(reader.Next().has_value());
}

}  // namespace
}  // namespace zelko::browser
