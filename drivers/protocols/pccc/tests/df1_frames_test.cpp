/*
 * Checks the DF1 framing functions against bytes worked out by hand, then feeds frames back
 * through ScanDf1. Framing doubles each 0x10 in the data and appends a BCC or CRC; scanning undoes
 * this and reports the unit's kind, its length on the line and whether the check held. A reader
 * advances by that length, so the tests also cover partial input, line noise and messages that are
 * too long.
 */
#include "drivers/protocols/pccc/df1_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/bytes/crc.h"

namespace nx::pccc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The frame function returns the length it wrote, or 0 for no frame. It runs before the resize, so
// it sees the full buffer and the vector is then cut to the frame; a refusal gives an empty
// vector.
Bytes Framed(std::size_t (*frame)(std::span<const std::uint8_t>, Df1Check, std::span<std::uint8_t>),
             const Bytes& message, Df1Check check) {
  Bytes out(kMaxDf1Frame);
  out.resize(frame(message, check, out));
  return out;
}

// Separate from Framed because the station argument does not fit its function pointer type.
Bytes HalfDuplex(std::uint8_t station, const Bytes& message, Df1Check check) {
  Bytes out(kMaxDf1Frame);
  out.resize(FrameHalfDuplex(station, message, check, out));
  return out;
}

TEST(Df1Frames, DoubleDataDlesAndCheckWhatEachFormCovers) {
  // The 0x10 in the middle is there to be doubled on the line while counting once in the check.
  const Bytes message{0x01, 0x10, 0x0F};
  // BCC: 0x100 - (0x01 + 0x10 + 0x0F) = 0xE0; the ETX is not summed.
  EXPECT_EQ(Framed(FrameFullDuplex, message, Df1Check::Bcc),
            (Bytes{0x10, 0x02, 0x01, 0x10, 0x10, 0x0F, 0x10, 0x03, 0xE0}));
  // CRC-16 (reflected 0xA001 from 0) over the message and the ETX, low byte first.
  const Bytes crcFrame = Framed(FrameFullDuplex, message, Df1Check::Crc);
  const Bytes covered{0x01, 0x10, 0x0F, 0x03};
  // Two start bytes, four for the message with its doubled 0x10, two end bytes and two of CRC.
  ASSERT_EQ(crcFrame.size(), 10u);
  EXPECT_EQ(crcFrame[8] | (crcFrame[9] << 8), bytes::ComputeCrc(bytes::kCrc16Arc, covered));
  EXPECT_EQ(Df1CheckValue(message, Df1Check::Crc), bytes::ComputeCrc(bytes::kCrc16Arc, covered));
  // Half duplex: BCC over STN and the message; CRC over STN, 0x02, the message and ETX.
  EXPECT_EQ(HalfDuplex(0x10, message, Df1Check::Bcc),
            (Bytes{0x10, 0x01, 0x10, 0x10, 0x10, 0x02, 0x01, 0x10, 0x10, 0x0F, 0x10, 0x03, 0xD0}));
  const Bytes half = HalfDuplex(5, message, Df1Check::Crc);
  EXPECT_EQ(half[half.size() - 2] | (half.back() << 8),
            bytes::ComputeCrc(bytes::kCrc16Arc, Bytes{0x05, 0x02, 0x01, 0x10, 0x0F, 0x03}));
  // Station 16 is 0x10, so it is doubled too and the poll grows to five bytes; its BCC is 0x100 -
  // 0x10 = 0xF0.
  std::array<std::uint8_t, 8> poll{};
  EXPECT_EQ(BuildPoll(16, poll), 5u);
  EXPECT_EQ(Bytes(poll.begin(), poll.begin() + 5), (Bytes{0x10, 0x05, 0x10, 0x10, 0xF0}));
  // A buffer too small for the frame gives no frame.
  std::array<std::uint8_t, 6> small{};
  EXPECT_EQ(FrameFullDuplex(message, Df1Check::Bcc, small), 0u);
}

TEST(Df1Frames, ScanReadsEachUnitBackAndWaitsForTheRest) {
  std::array<std::uint8_t, kMaxDf1Message> scratch{};
  // Two 0x10 in a row become four on the line, so the scanner must pair them correctly.
  const Bytes message{0x07, 0x10, 0x10, 0x0F};
  for (Df1Check check : {Df1Check::Bcc, Df1Check::Crc}) {
    const Bytes frame = Framed(FrameFullDuplex, message, check);
    const Df1Unit unit = ScanDf1(frame, check, false, scratch);
    ASSERT_EQ(unit.kind, Df1UnitKind::Message);
    EXPECT_EQ(unit.length, frame.size());
    EXPECT_TRUE(unit.checkOk);
    EXPECT_EQ(Bytes(unit.message.begin(), unit.message.end()), message);
    // Every cut short of the end waits for more, a doubled DLE split between reads included.
    for (std::size_t cut = 0; cut < frame.size(); ++cut) {
      EXPECT_EQ(ScanDf1(std::span(frame).first(cut), check, false, scratch).kind, Df1UnitKind::Incomplete) << cut;
    }
    Bytes bad = frame;
    // Only the check's last byte changes, so the message is intact and the check alone must catch
    // it.
    bad.back() ^= 0x01;
    EXPECT_FALSE(ScanDf1(bad, check, false, scratch).checkOk);
    const Bytes half = HalfDuplex(0x10, message, check);
    const Df1Unit master = ScanDf1(half, check, true, scratch);
    EXPECT_TRUE(master.halfDuplexMaster && master.checkOk && master.station == 0x10);
  }
  const Bytes stream{0x55, 0xAA, 0x10, 0x06, 0x10, 0x15, 0x10, 0x04, 0x10, 0x05, 0x10, 0x05, 0x10, 0x10, 0xF0};
  std::size_t at = 0;
  std::vector<Df1UnitKind> kinds;
  while (at < stream.size()) {
    // DLE ENQ is a whole Enquiry when polls is false and the start of a poll when it is true. The
    // flag turns on after five units, so the same two bytes are read both ways.
    const bool polls = kinds.size() >= 5;
    const Df1Unit unit = ScanDf1(std::span(stream).subspan(at), Df1Check::Bcc, polls, scratch);
    // Leaving here also keeps the loop from spinning on a unit that does not move the position.
    ASSERT_NE(unit.kind, Df1UnitKind::Incomplete);
    kinds.push_back(unit.kind);
    at += unit.length;
  }
  EXPECT_EQ(kinds, (std::vector<Df1UnitKind>{Df1UnitKind::Noise, Df1UnitKind::Ack, Df1UnitKind::Nak, Df1UnitKind::Eot,
                                             Df1UnitKind::Enquiry, Df1UnitKind::Poll}));
}

// The length must still span the whole frame, so that a reader can step over it to the next unit.
TEST(Df1Frames, AMessagePastTheLongestFailsItsCheckAndIsTakenWhole) {
  std::array<std::uint8_t, kMaxDf1Message> scratch{};
  Bytes frame{0x10, 0x02};
  frame.insert(frame.end(), kMaxDf1Message + 10, 0x41);
  frame.insert(frame.end(), {0x10, 0x03, 0x00});
  const Df1Unit unit = ScanDf1(frame, Df1Check::Bcc, false, scratch);
  EXPECT_EQ(unit.kind, Df1UnitKind::Message);
  EXPECT_EQ(unit.length, frame.size());
  EXPECT_FALSE(unit.checkOk);
  // The buffer has room beyond kMaxDf1Frame, so the refusal comes from the message being one byte
  // too long.
  Bytes room(kMaxDf1Frame + 10);
  EXPECT_EQ(FrameFullDuplex(Bytes(kMaxDf1Message + 1), Df1Check::Bcc, room), 0u);
}

}  // namespace
}  // namespace nx::pccc
