/*
 * Exercises MBAP framing at two levels: wrap and check on whole frames, then the assembler that
 * cuts frames out of a byte stream. Frames are written as hex text and compared as text, so a
 * failure prints readable bytes. Both levels depend on the header's length field, and most of the
 * bad input here bends that field or the protocol number.
 */
#include "drivers/protocols/modbus/mbap_framing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::ToHex;

TEST(ModbusMbapFraming, WrapsHeaderAndPdu) {
  std::array<std::uint8_t, kMbapMaxAduLength> adu{};
  const Bytes pdu = Hex("03 00 00 00 03");
  const std::size_t length = kMbapFraming.wrap({.transaction = 0x0001, .unit = 0x01}, pdu, adu);
  // The length field is 6: one unit byte and the five bytes of the PDU.
  EXPECT_EQ(ToHex({adu.data(), length}), "00 01 00 00 00 06 01 03 00 00 00 03");
}

TEST(ModbusMbapFraming, CheckNamesTheCause) {
  struct Case {
    const char* name;
    std::string adu;
    Cause want;
  };
  // The good frame declares 9 bytes after the length field: unit, function, byte count and six
  // data bytes. Declaring 10 makes it Short and declaring 8 makes it TooLong, with the bytes
  // unchanged. A length of FF is TooLong although hardly any body came, so the limit is judged
  // before completeness.
  const Case kCases[] = {
      {"three registers", "00 01 00 00 00 09 01 03 06 00 64 00 65 00 66", Cause::Ok},
      {"header cut short", "00 01 00 00 00 09", Cause::Short},
      {"protocol 1", "00 01 00 01 00 09 01 03 06 00 64 00 65 00 66", Cause::BadProtocol},
      {"length 1 leaves no function code", "00 01 00 00 00 01 01", Cause::Short},
      {"length above 254", "00 01 00 00 00 FF 01 03", Cause::TooLong},
      {"length claims more than came", "00 01 00 00 00 0A 01 03 06 00 64 00 65 00 66", Cause::Short},
      {"bytes behind the declared length", "00 01 00 00 00 08 01 03 06 00 64 00 65 00 66", Cause::TooLong},
  };
  for (const auto& c : kCases) {
    const Bytes adu = Hex(c.adu);
    AduHeader header;
    std::span<const std::uint8_t> pdu;
    EXPECT_EQ(kMbapFraming.check(adu, header, pdu), c.want) << c.name;
  }
}

TEST(ModbusMbapFraming, CheckReadsTransactionUnitAndPdu) {
  const Bytes adu = Hex("12 34 00 00 00 03 07 83 02");
  AduHeader header;
  std::span<const std::uint8_t> pdu;
  ASSERT_EQ(kMbapFraming.check(adu, header, pdu), Cause::Ok);
  EXPECT_EQ(header.transaction, 0x1234);
  EXPECT_EQ(header.unit, 0x07);
  EXPECT_EQ(ToHex(pdu), "83 02");
}

// Feeds the whole stream and keeps each frame as text the moment it is ready, so the list does not
// depend on what the assembler holds after later bytes.
std::vector<std::string> FeedAll(MbapAssembler& assembler, const Bytes& stream) {
  std::vector<std::string> frames;
  for (const std::uint8_t b : stream) {
    if (assembler.Feed(b) == FeedResult::FrameReady) frames.push_back(ToHex(assembler.Frame()));
  }
  return frames;
}

TEST(ModbusMbapAssembler, SplitsAStreamIntoFrames) {
  MbapAssembler assembler;
  const std::string first = "00 01 00 00 00 09 01 03 06 00 64 00 65 00 66";
  const std::string second = "00 02 00 00 00 03 01 83 02";
  // Nothing separates the frames; only the length fields tell that the first ends after 6 + 9
  // bytes and the second after 6 + 3. The joined text has no space at the seam, so Hex must read
  // "6600" as two bytes.
  EXPECT_EQ(FeedAll(assembler, Hex(first + second)), (std::vector<std::string>{first, second}));
}

// Each bad header is followed directly by a good frame, which must come out whole and alone. Were
// length 0x0100 believed, the assembler would wait for 256 bytes and take the good frame for part
// of that body.
TEST(ModbusMbapAssembler, RefusesABadHeaderBeforeWaitingForItsBody) {
  struct Case {
    const char* name;
    std::string garbage;
    Cause dropped;
  };
  const Case kCases[] = {
      {"protocol 2", "00 07 00 02 00 06 01", Cause::BadProtocol},
      {"length 0", "00 07 00 00 00 00 01", Cause::Short},
      {"length 0x0100", "00 07 00 00 01 00 01", Cause::TooLong},
  };
  const std::string frame = "00 08 00 00 00 03 01 83 02";
  for (const auto& c : kCases) {
    MbapAssembler assembler;
    EXPECT_EQ(FeedAll(assembler, Hex(c.garbage + frame)), std::vector<std::string>{frame}) << c.name;
    // At least one drop, not exactly one: the search for the next header may refuse more than one
    // position within the garbage.
    EXPECT_GE(assembler.Drops(c.dropped), 1u) << c.name;
  }
}

TEST(ModbusMbapAssembler, ResetForgetsAPartialFrame) {
  MbapAssembler assembler;
  // The header declares 9 bytes and 2 have come. Without the reset, the first 7 bytes of the next
  // frame would be taken as the missing ones.
  FeedAll(assembler, Hex("00 01 00 00 00 09 01 03"));
  assembler.Reset();
  const std::string frame = "00 02 00 00 00 03 01 83 02";
  EXPECT_EQ(FeedAll(assembler, Hex(frame)), std::vector<std::string>{frame});
}

}  // namespace
}  // namespace nx::modbus
