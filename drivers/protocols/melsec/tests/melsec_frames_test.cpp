/*
 * Pins the bytes that the 3E and 1E builders put in a request, the response length they announce
 * with it, and what CheckMcResponse makes of whole, short, long and refusing responses. A builder
 * returns its request together with an expectation; the response tests write that expectation out
 * by hand, so they do not depend on a builder.
 */
#include "drivers/protocols/melsec/melsec_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::melsec {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MelsecFrames, ThreeEReadOfTenWordsFromD100) {
  const McRequest read = Mc3eRead({.network = 0, .pc = 0xFF}, 100, 0xA8, 10);
  // The length field 000Ch counts the 12 bytes after it; with the 9 bytes up to its end the
  // request has 21.
  EXPECT_EQ(read.bytes, (Bytes{0x50, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x0C, 0x00, 0x00, 0x00,
                               0x01, 0x04, 0x00, 0x00, 0x64, 0x00, 0x00, 0xA8, 0x0A, 0x00}));
  EXPECT_EQ(read.bytes.size(), kMc3eReadRequestBytes);
  EXPECT_EQ(read.expect.subheader, 0xD0);
  // Head, end code and ten words: 9 + 2 + 20 = 31.
  EXPECT_EQ(read.expect.length, 31u);
}

TEST(MelsecFrames, ThreeEBitWriteOfSm210On) {
  const Bytes on{0x10};
  const McRequest write = Mc3eWrite({.network = 2, .pc = 3}, 210, 0x91, McUnits::Bits, 1, on);
  // A single point sits in the high half of its byte, so on is 10h, and that one byte raises the
  // length field from 12 to 13 (0Dh).
  EXPECT_EQ(write.bytes, (Bytes{0x50, 0x00, 0x02, 0x03, 0xFF, 0x03, 0x00, 0x0D, 0x00, 0x00, 0x00,
                                0x01, 0x14, 0x01, 0x00, 0xD2, 0x00, 0x00, 0x91, 0x01, 0x00, 0x10}));
  EXPECT_EQ(write.expect.length, 11u);
}

TEST(MelsecFrames, OneEReadAndWriteCarryTheNameSecondCharacterFirst) {
  const McRequest read = Mc1eRead(0xFF, 10, 0x20, {'X', ' '}, 2);
  EXPECT_EQ(read.bytes, (Bytes{0x01, 0xFF, 0x0A, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x58, 0x02, 0x00}));
  // The response subheader is the request's plus 80h: 01h gives 81h here, and 03h gives 83h below.
  EXPECT_EQ(read.expect.subheader, 0x81);
  // Subheader and completion code, then two words: 2 + 4 = 6.
  EXPECT_EQ(read.expect.length, 6u);
  const Bytes word{0x34, 0x12};
  const McRequest write = Mc1eWrite(1, 0, 5, {'T', 'S'}, McUnits::Words, 1, word);
  EXPECT_EQ(write.bytes, (Bytes{0x03, 0x01, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x53, 0x54, 0x01, 0x00, 0x34, 0x12}));
  EXPECT_EQ(write.expect.subheader, 0x83);
  EXPECT_EQ(Mc1eWrite(1, 0, 5, {'M', ' '}, McUnits::Bits, 1, Bytes{0x10}).expect.subheader, 0x82);
}

TEST(MelsecFrames, A3eHeadGivesTheWholeLength) {
  // A 3E head gives the whole length, error information included.
  EXPECT_EQ(Mc3eResponseLength(Bytes{0xD0, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x04}), std::nullopt);
  // Bytes 7 and 8 hold the length, low byte first, and count what follows them: 9 + 11 = 20. One
  // byte less cuts the field in half, hence nullopt above.
  EXPECT_EQ(Mc3eResponseLength(Bytes{0xD0, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x0B, 0x00}), 20u);
  EXPECT_EQ(Mc3eResponseLength(Bytes{0xD0, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0xFF, 0xFF, 0x51}), 9u + 0xFFFF);
}

TEST(MelsecFrames, ResponseCheckHandsOverDataOnlyWhenWhole) {
  const McExpectation e3{McFrame::E3, 0xD0, 13};
  const Bytes whole{0xD0, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x02};
  const McResponse ok = CheckMcResponse(e3, whole);
  ASSERT_EQ(ok.cause, McCause::Ok);
  EXPECT_EQ(Bytes(ok.data.begin(), ok.data.end()), (Bytes{0x01, 0x02}));

  // The head agrees with the bytes present (9 + 6 = 15), yet the request asked for 13.
  const Bytes tooLong{0xD0, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(CheckMcResponse(e3, tooLong).cause, McCause::WrongLength);
  EXPECT_TRUE(CheckMcResponse(e3, tooLong).data.empty());
  const Bytes head{0xD0, 0x00};
  EXPECT_EQ(CheckMcResponse(e3, head).cause, McCause::Short);
  Bytes wrong = whole;
  wrong[0] = 0xD4;
  EXPECT_EQ(CheckMcResponse(e3, wrong).cause, McCause::WrongSubheader);

  // At 11 bytes this is shorter than the expected 13, but the end code has to win over the length,
  // or the PLC's reason would be lost.
  const Bytes pcError{0xD0, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x02, 0x00, 0x00, 0x4B};
  const McResponse refused = CheckMcResponse(e3, pcError);
  EXPECT_EQ(refused.cause, McCause::EndCode);
  EXPECT_EQ(refused.endCode, kMc3ePcNumberError);

  const McExpectation e1{McFrame::E1, 0x81, 4};
  // Only 5Bh followed by 10h means the PC number; without a second code byte there is nothing to
  // compare.
  const Bytes pcNumber{0x81, 0x5B, 0x10, 0x00};
  const Bytes otherAbnormal{0x81, 0x5B, 0x11, 0x00};
  const Bytes bare{0x81, 0x5B};
  const McResponse abnormal = CheckMcResponse(e1, pcNumber);
  EXPECT_EQ(abnormal.cause, McCause::EndCode);
  EXPECT_TRUE(abnormal.Is1ePcNumberError());
  EXPECT_FALSE(CheckMcResponse(e1, otherAbnormal).Is1ePcNumberError());
  EXPECT_FALSE(CheckMcResponse(e1, bare).Is1ePcNumberError());
}

TEST(MelsecFrames, ClockDataInBcdFrameOrder) {
  const McClock clock{.year = 2026, .month = 12, .day = 29, .hour = 1, .minute = 45, .second = 7, .weekday = 2};
  // Each pair is a word sent low byte first: month and year, hour and day, second and minute,
  // weekday and century.
  EXPECT_EQ(McClockData(clock), (Bytes{0x12, 0x26, 0x01, 0x29, 0x07, 0x45, 0x02, 0x20}));
}

}  // namespace
}  // namespace nx::melsec
