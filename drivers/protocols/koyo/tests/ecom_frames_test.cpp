/*
 * Pins the byte layout of the ECOM datagrams and the parser's verdicts on good and damaged ones.
 * Expected requests are written out byte by byte, while most parser cases start from a frame made
 * by the builders and then alter it. A request is a 9-byte header ("HAP", sequence, CRC, length)
 * and a block from offset 9. The CRC covers only the block, so a test that changes a block byte
 * and wants some other check to fail has to mend the CRC first.
 */
#include "drivers/protocols/koyo/ecom_frames.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace nx::koyo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(EcomFrames, CrcIsXmodem) {
  // A string_view leaves out the terminating null, which would change the CRC if it were included.
  constexpr std::string_view kCheck = "123456789";
  const Bytes text(kCheck.begin(), kCheck.end());
  // 0x31C3 is the published check value of CRC-16/XMODEM for these nine digits. Its register
  // starts at 0 and has no final XOR, so an empty input gives 0.
  EXPECT_EQ(EcomCrc(text), 0x31C3);
  EXPECT_EQ(EcomCrc({}), 0);
}

TEST(EcomFrames, GoldenRequests) {
  // A read of three bytes asks for four; the word address is little-endian.
  const Bytes readBlock{0x19, 0x00, 0x01, 0x1E, 0x04, 0x34, 0x12, 0x31};
  const std::uint16_t readCrc = EcomCrc(readBlock);
  // Header numbers go low byte first: sequence 0x0102 is sent as 02 01, the CRC likewise, and the
  // length 8 as 08 00.
  Bytes read{'H',  'A', 'P', 0x02, 0x01, static_cast<std::uint8_t>(readCrc), static_cast<std::uint8_t>(readCrc >> 8),
             0x08, 0x00};
  read.insert(read.end(), readBlock.begin(), readBlock.end());
  EXPECT_EQ(EcomRead(0x0102, 0x1234, 3), read);
  EXPECT_EQ(read.size(), 17u);

  const Bytes data{0xAA, 0xBB, 0xCC, 0xDD};
  const auto write = EcomBlockWrite(7, 0x0400, data);
  ASSERT_EQ(write.size(), 21u);
  // The length counts the block only: 8 bytes of command, address and end mark plus 4 of data make
  // 12, and the 9-byte header brings the datagram to 21.
  EXPECT_EQ(Bytes(write.begin() + 7, write.begin() + 9), (Bytes{12, 0}));
  EXPECT_EQ(Bytes(write.begin() + 9, write.end()),
            (Bytes{0x19, 0x00, 0x01, 0x20, 0x04, 0x00, 0x04, 0x31, 0xAA, 0xBB, 0xCC, 0xDD}));
  EXPECT_EQ(EcomCrc(Bytes(write.begin() + 9, write.end())), write[5] | write[6] << 8);

  // A bit write: the bit address big-endian, then 0x17 and the XOR of the four bytes before it.
  const auto set = EcomBitWrite(0xFFFF, true, 0xF00A);
  ASSERT_EQ(set.size(), 20u);
  // 0xFFFF reads the same in either byte order, so this checks the place and the full width of the
  // sequence, not its order.
  EXPECT_EQ(Bytes(set.begin() + 3, set.begin() + 5), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(Bytes(set.begin() + 9, set.end()),
            (Bytes{0x1A, 0x00, 0x07, 0x00, 0x01, 0x44, 0x01, 0xF0, 0x0A, 0x17, 0x44 ^ 0x01 ^ 0xF0 ^ 0x0A}));
  // Clearing differs from setting in the command byte at offset 14, 0x45 instead of 0x44, and
  // therefore in the closing XOR at offset 19.
  const auto clear = EcomBitWrite(1, false, 0x0001);
  EXPECT_EQ(clear[14], 0x45);
  EXPECT_EQ(clear[19], 0x45 ^ 0x01 ^ 0x00 ^ 0x01);
}

TEST(EcomFrames, BlockCountsOutOfRangeAreRefused) {
  EXPECT_TRUE(EcomRead(0, 0, 0).empty());
  EXPECT_TRUE(EcomRead(0, 0, 255).empty());  // asked as 256, which one byte cannot hold
  // Offset 13 holds the byte count. 253 is rounded up to 254, the largest even count that one byte
  // can carry.
  EXPECT_EQ(EcomRead(0, 0, 253)[13], 254);
  EXPECT_TRUE(EcomBlockWrite(0, 0, Bytes{}).empty());
  EXPECT_TRUE(EcomBlockWrite(0, 0, Bytes(256, 0)).empty());
  // Writes are not rounded to even, so 255 data bytes pass. The block is then 8 + 255 = 263 bytes
  // long, which needs both bytes of the header's length field.
  EXPECT_EQ(EcomBlockWrite(0, 0, Bytes(255, 0)).size(), 255u + 17u);
}

TEST(EcomFrames, RequestsParseBack) {
  EcomRequest request;
  ASSERT_TRUE(ParseEcomRequest(EcomRead(9, 0x0801, 6), request));
  EXPECT_EQ(request.kind, EcomRequest::Kind::Read);
  EXPECT_EQ(request.sequence, 9);
  EXPECT_EQ(request.address, 0x0801);
  // The parser can only return the count that was sent. An even count comes back unchanged,
  // whereas 5 would come back as 6.
  EXPECT_EQ(request.byteCount, 6u);

  const Bytes data{1, 2, 3};
  const auto write = EcomBlockWrite(10, 0x0400, data);
  ASSERT_TRUE(ParseEcomRequest(write, request));
  EXPECT_EQ(request.kind, EcomRequest::Kind::BlockWrite);
  EXPECT_EQ(Of(request.data), data);

  ASSERT_TRUE(ParseEcomRequest(EcomBitWrite(11, false, 0xF123), request));
  EXPECT_EQ(request.kind, EcomRequest::Kind::BitWrite);
  EXPECT_FALSE(request.set);
  EXPECT_EQ(request.address, 0xF123);
  EXPECT_EQ(EcomCommandOf(EcomBitWrite(11, false, 0xF123)), kEcomBitCommand);
  EXPECT_EQ(EcomCommandOf(write), kEcomBlockCommand);
}

TEST(EcomFrames, MalformedRequestsAreRefused) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Each case overwrites one byte of a valid two-byte read. Offsets 0 to 8 are the header and 9 to
  // 16 the block; the length there is 8, so 9 claims one byte more than the datagram has.
  const Case cases[] = {
      {"letters", 0, 'X'},  {"crc", 5, 0},          {"length", 7, 9},
      {"command", 9, 0x18}, {"function", 12, 0x1F}, {"end", 16, 0x30},
  };
  for (const Case& c : cases) {
    auto frame = EcomRead(1, 0x0400, 2);
    frame[c.at] = c.value;
    EcomRequest request;
    EXPECT_FALSE(ParseEcomRequest(frame, request)) << c.what;
  }
  auto bit = EcomBitWrite(1, true, 0xF000);
  // Offset 19 is the last byte of a bit write, the XOR of the four bytes before 0x17.
  bit[19] ^= 1;
  // The CRC is made good again: only the XOR byte is wrong.
  const std::uint16_t crc = EcomCrc(Bytes(bit.begin() + 9, bit.end()));
  bit[5] = static_cast<std::uint8_t>(crc);
  bit[6] = static_cast<std::uint8_t>(crc >> 8);
  EcomRequest request;
  EXPECT_FALSE(ParseEcomRequest(bit, request));
  // A request has to match its length exactly, so one extra byte refuses it, whereas a response
  // tolerates bytes after its end.
  auto longer = EcomRead(1, 0, 2);
  longer.push_back(0);
  EXPECT_FALSE(ParseEcomRequest(longer, request));
}

TEST(EcomFrames, RepliesParse) {
  EcomReply reply;
  const auto ack = EcomAcknowledge(0x1234, kEcomBitCommand, 0);
  ASSERT_EQ(ack.size(), kEcomAcknowledgeLength);
  ASSERT_EQ(ParseEcomReply(ack, reply), EcomReplyCheck::Good);
  EXPECT_EQ(reply.kind, EcomReply::Kind::Acknowledge);
  EXPECT_EQ(reply.sequence, 0x1234);
  EXPECT_EQ(reply.command, kEcomBitCommand);

  const Bytes data{0x11, 0x22};
  // The frame is kept in a named variable because the parsed data is a view into it and is read
  // after the parse.
  const auto response = EcomResponse(5, kEcomBlockCommand, 0x0302, data);
  ASSERT_EQ(ParseEcomReply(response, reply), EcomReplyCheck::Good);
  EXPECT_EQ(reply.kind, EcomReply::Kind::Response);
  EXPECT_EQ(reply.error, 0x0302);
  EXPECT_EQ(Of(reply.data), data);

  // Bytes after the header's length are not the reply's.
  auto padded = EcomResponse(5, kEcomBlockCommand, 0, data);
  padded.push_back(0x99);
  ASSERT_EQ(ParseEcomReply(padded, reply), EcomReplyCheck::Good);
  EXPECT_EQ(Of(reply.data), data);
}

TEST(EcomFrames, BadRepliesAreRefused) {
  const Bytes data{0x11, 0x22, 0x33, 0x44};
  // Four bytes of reply head and four of data give a length of 8. A length of 9 therefore runs
  // past the datagram, and 3 cannot hold the head.
  const auto good = EcomResponse(5, kEcomBlockCommand, 0, data);
  struct Case {
    const char* what;
    Bytes datagram;
    EcomReplyCheck check;
  };
  // Copies the good response for each case, so the damage of one never reaches the next. The CRC
  // is left as it was: a changed data byte must report BadCrc, yet a changed kind byte must still
  // report BadKind.
  auto with = [&](std::size_t at, std::uint8_t value) {
    Bytes changed = good;
    changed[at] = value;
    return changed;
  };
  // An acknowledge has a fixed size, so one trailing byte makes it BadKind, although a padded
  // response stays Good.
  auto ack = EcomAcknowledge(5, kEcomBlockCommand, 0);
  ack.push_back(0);
  const Case cases[] = {
      {"empty", {}, EcomReplyCheck::BadHeader},
      {"header only", Bytes(good.begin(), good.begin() + 9), EcomReplyCheck::BadHeader},
      {"letters", with(2, 'Q'), EcomReplyCheck::BadHeader},
      {"length beyond the datagram", with(7, 9), EcomReplyCheck::BadHeader},
      {"length below the reply head", with(7, 3), EcomReplyCheck::BadHeader},
      {"crc", with(5, static_cast<std::uint8_t>(good[5] ^ 1)), EcomReplyCheck::BadCrc},
      {"data", with(14, 0), EcomReplyCheck::BadCrc},
      {"kind", with(9, 0x21), EcomReplyCheck::BadKind},
      {"long acknowledge", ack, EcomReplyCheck::BadKind},
  };
  for (const Case& c : cases) {
    EcomReply reply;
    EXPECT_EQ(ParseEcomReply(c.datagram, reply), c.check) << c.what;
  }
}

}  // namespace
}  // namespace nx::koyo
