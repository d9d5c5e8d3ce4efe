/*
 * Checks the frames that carry PCCC over the encapsulation: the connect request and its reply, a
 * command built from a library message, and the sorting of command replies. Replies are made by
 * hand, either by editing a request or through the Reply helper, so each case can break one field
 * at a time. The connection identifier sits in bytes 4 to 7 of the header.
 */
#include "drivers/protocols/pccc/encapsulation.h"

#include <gtest/gtest.h>

#include "drivers/protocols/pccc/messages.h"

namespace nx::pccc::encap {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Four different bytes, so that a swapped order would show in the frame.
constexpr ConnectionId kId{0x11, 0x22, 0x33, 0x44};

// A reply to TNS 0x0102 with `sts` and `data` after the 36 header bytes.
Bytes Reply(std::uint8_t sts, const Bytes& data, std::uint16_t tns = 0x0102, std::size_t lengthExtra = 0) {
  Bytes r(kHeaderBytes, 0);
  r[0] = kReplyMode;
  r[1] = kCommandSubmode;
  // The field counts the eight bytes of head plus the data. lengthExtra falsifies only the field,
  // not the bytes that follow.
  const std::size_t length = 8 + data.size() + lengthExtra;
  r[2] = static_cast<std::uint8_t>(length >> 8);
  r[3] = static_cast<std::uint8_t>(length);
  const Bytes head{0, 5, 0, 0, 0x4F, sts, static_cast<std::uint8_t>(tns >> 8), static_cast<std::uint8_t>(tns)};
  r.insert(r.end(), head.begin(), head.end());
  r.insert(r.end(), data.begin(), data.end());
  return r;
}

TEST(PcccEncapsulation, ConnectRequestIsTheHeaderAlone) {
  const Bytes frame = BuildConnectRequest();
  ASSERT_EQ(frame.size(), kHeaderBytes);
  EXPECT_EQ(frame[0], 1);
  EXPECT_EQ(frame[1], 1);
  EXPECT_EQ(frame[2] | frame[3], 0);
  EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 16), (Bytes{0, 4, 0, 5}));

  Bytes reply = frame;
  reply[0] = kReplyMode;
  reply[4] = 9;
  reply[7] = 7;
  EXPECT_EQ(ConnectReplyId(reply), (ConnectionId{9, 0, 0, 7}));
  // One byte more than the header makes the reply unusable, and no identifier is returned.
  reply.push_back(0);
  EXPECT_FALSE(ConnectReplyId(reply));
}

TEST(PcccEncapsulation, CommandCarriesTheIdentifierAndABigEndianTns) {
  // A PLC-5 word range read of N300:1000, 2 bytes: extended numbers in the library's message.
  const Bytes message = BuildWordRangeRead({3, 0, 0x0102}, 300, 1000, 2);
  const Bytes frame = BuildCommand(kId, message);
  // Two bytes longer because the message's first six bytes become eight here, with the TNS turned
  // to high byte first. The rest follows unchanged: 300 is 0x012C and stays 2C 01, low byte first.
  ASSERT_EQ(frame.size(), kHeaderBytes + message.size() + 2);
  EXPECT_EQ(frame[1], kCommandSubmode);
  EXPECT_EQ((frame[2] << 8) | frame[3], static_cast<int>(frame.size() - kHeaderBytes));
  EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 8), (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(Bytes(frame.begin() + 28, frame.begin() + 37), (Bytes{3, 5, 0, 0, 0x0F, 0, 0x01, 0x02, 0x01}));
  // File 300 and element 1000 as 0xFF and two bytes.
  EXPECT_EQ(Bytes(frame.begin() + 42, frame.end() - 1), (Bytes{0xFF, 0x2C, 0x01, 0xFF, 0xE8, 0x03}));
  // Three bytes cannot hold the message's own header, so the result is an empty frame.
  EXPECT_TRUE(BuildCommand(kId, Bytes{1, 2, 3}).empty());
}

// An older TNS is Late, while a newer one is a Frame error. The status row expects 2 data bytes
// and carries none, yet must give Status, so the status is judged before the data length.
TEST(PcccEncapsulation, ReplyCheckSortsEveryReply) {
  struct Case {
    const char* name;
    Bytes reply;
    std::size_t expected;
    ReplyKind kind;
  };
  Bytes badCommand = Reply(0, {1, 2});
  // Byte 32 is the command, the fifth byte after the 28-byte header; a reply carries 0x4F there.
  badCommand[32] = 0x4E;
  Bytes badMode = Reply(0, {1, 2});
  badMode[0] = 1;
  const Case cases[] = {
      {"read data", Reply(0, {1, 2}), 2, ReplyKind::Good},
      {"write acknowledged", Reply(0, {}), 0, ReplyKind::Good},
      {"length field one more", Reply(0, {1, 2}, 0x0102, 1), 2, ReplyKind::Frame},
      {"data short", Reply(0, {1}), 2, ReplyKind::Frame},
      {"older tns", Reply(0, {1, 2}, 0x0101), 2, ReplyKind::Late},
      {"newer tns", Reply(0, {1, 2}, 0x0103), 2, ReplyKind::Frame},
      {"status", Reply(0x10, {}), 2, ReplyKind::Status},
      {"not a reply command", badCommand, 2, ReplyKind::Frame},
      {"request mode", badMode, 2, ReplyKind::Frame},
      {"short", Bytes(35, 0), 0, ReplyKind::Frame},
  };
  for (const Case& c : cases) {
    const CommandReply r = CheckCommandReply(c.reply, 0x0102, 0x0102, c.expected);
    EXPECT_EQ(r.kind, c.kind) << c.name;
  }
  // With status 0xF0 the first data byte is the extended status.
  const CommandReply status = CheckCommandReply(Reply(0xF0, {0x07}), 0x0102, 0x0102, 2);
  EXPECT_EQ(status.sts, 0xF0);
  EXPECT_EQ(status.extSts, 0x07);
  EXPECT_EQ(CheckCommandReply(Reply(0, {5, 6}), 0x0102, 0x0102, 2).data.size(), 2u);
}

}  // namespace
}  // namespace nx::pccc::encap
