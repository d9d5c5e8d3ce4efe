/*
 * Checks the shared protocol helpers against small byte sequences worked out by hand. Conversions
 * that have an inverse are mostly run both ways, so that an error in one direction shows against
 * the other. Malformed input must give an empty optional, not a partial result. Several tests loop
 * over a table of cases, where a new case is one more row.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/protocols/common/bcd.h"
#include "drivers/protocols/common/bits.h"
#include "drivers/protocols/common/byte_stuffing.h"
#include "drivers/protocols/common/checksums.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/protocols/common/word_order.h"

namespace {

using namespace nx::protocols;
using Bytes = std::vector<std::uint8_t>;

TEST(Checksums, SumsLrcAndBccOfKnownFrames) {
  // A Modbus ASCII read request (unit 1, function 3, start 0, 10 registers) has LRC 0xF2.
  const Bytes request{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  // The bytes add up to 0x0E, and 0x100 - 0x0E is 0xF2.
  EXPECT_EQ(Lrc(request), 0xF2);
  EXPECT_EQ(Sum8(request), 0x0E);
  EXPECT_EQ(static_cast<std::uint8_t>(Sum8(request) + Lrc(request)), 0);
  // The sum is 0x201, so the 8-bit and the 16-bit result differ.
  const Bytes wide{0xFF, 0xFF, 0x03};
  EXPECT_EQ(Sum8(wide), 0x01);
  EXPECT_EQ(Sum16(wide), 0x0201);
  EXPECT_EQ(Bcc(Bytes{0x02, 0x31, 0x32, 0x03}), 0x02 ^ 0x31 ^ 0x32 ^ 0x03);
  EXPECT_EQ(Bcc({}), 0);
  EXPECT_EQ(Lrc({}), 0);
}

TEST(Checksums, DleDoublingRoundTripsAndRefusesALoneMarker) {
  const Bytes plain{0x10, 0x02, 0x10, 0x10, 0x41};
  const Bytes doubled = DoubleMarkers(plain);
  EXPECT_EQ(doubled, (Bytes{0x10, 0x10, 0x02, 0x10, 0x10, 0x10, 0x10, 0x41}));
  EXPECT_EQ(UndoubleMarkers(doubled), plain);
  // The marker is the last byte, as in a frame cut between the pair.
  EXPECT_FALSE(UndoubleMarkers(Bytes{0x41, 0x10}));
  // Here a different byte follows the marker.
  EXPECT_FALSE(UndoubleMarkers(Bytes{0x10, 0x03}));
  EXPECT_EQ(DoubleMarkers(Bytes{0x1B, 0x00}, 0x1B), (Bytes{0x1B, 0x1B, 0x00}));
}

TEST(Checksums, RotatingXorInBothDirections) {
  struct Case {
    Bytes bytes;
    XorRotation rotation;
    std::uint8_t check;
  };
  // The rows include no bytes at all, and bits that wrap round the end of the check in both
  // directions.
  const Case cases[] = {
      {{}, XorRotation::LeftAfterXor, 0x00},
      {{0x80}, XorRotation::LeftAfterXor, 0x01},
      {{0x01, 0x01}, XorRotation::LeftAfterXor, 0x06},  // 01 -> 02; 03 -> 06
      {{0x81, 0x00}, XorRotation::LeftAfterXor, 0x06},  // 81 -> 03; 03 -> 06
      {{0x01}, XorRotation::RightBeforeXor, 0x01},
      {{0x01, 0x00}, XorRotation::RightBeforeXor, 0x80},
      {{0x03, 0x01}, XorRotation::RightBeforeXor, 0x80},  // 03; 81 ^ 01
      {{0xFF, 0xFF, 0xFF}, XorRotation::RightBeforeXor, 0xFF},
  };
  for (const Case& c : cases) EXPECT_EQ(RotatingXor(c.bytes, c.rotation), c.check);
}

TEST(Stuffing, DoublesASetOfBytesAndInsertsAfterAMarker) {
  const Bytes set{0xF1, 0x59};
  struct Case {
    Bytes plain;
    Bytes doubled;
  };
  const Case doubling[] = {
      {{}, {}},
      {{0x01, 0xF1, 0x59, 0x02}, {0x01, 0xF1, 0xF1, 0x59, 0x59, 0x02}},
      {{0x59}, {0x59, 0x59}},
      {{0x10}, {0x10}},
  };
  for (const Case& c : doubling) {
    EXPECT_EQ(DoubleBytes(c.plain, set), c.doubled);
    EXPECT_EQ(UndoubleBytes(c.doubled, set), c.plain);
  }
  // Both bytes are in the set, but a byte pairs only with its own copy, not with another member.
  EXPECT_FALSE(UndoubleBytes(Bytes{0xF1, 0x59}, set));
  EXPECT_FALSE(UndoubleBytes(Bytes{0x00, 0xF1}, set));

  struct Stuffed {
    Bytes plain;
    std::size_t from;
    Bytes stuffed;
  };
  // With `from` 1 the leading 0x7E is left alone and later ones are stuffed; with 0 the first is
  // stuffed too. The third row has nothing at or after `from` to stuff.
  const Stuffed stuffing[] = {
      {{0x7E, 0x31, 0x7E, 0x32}, 1, {0x7E, 0x31, 0x7E, 0x00, 0x32}},
      {{0x7E, 0x7E}, 0, {0x7E, 0x00, 0x7E, 0x00}},
      {{0x7E}, 1, {0x7E}},
      {{0x31, 0x7E}, 1, {0x31, 0x7E, 0x00}},
  };
  for (const Stuffed& c : stuffing) {
    EXPECT_EQ(StuffAfterMarker(c.plain, 0x7E, 0x00, c.from), c.stuffed);
    EXPECT_EQ(UnstuffAfterMarker(c.stuffed, 0x7E, 0x00, c.from), c.plain);
  }
  // Cut right after a marker that needs its inserted byte; in the next check 0x32 stands where
  // 0x00 must be.
  EXPECT_FALSE(UnstuffAfterMarker(Bytes{0x7E, 0x31, 0x7E}, 0x7E, 0x00, 1));
  EXPECT_FALSE(UnstuffAfterMarker(Bytes{0x7E, 0x31, 0x7E, 0x32}, 0x7E, 0x00, 1));
}

TEST(Bcd, ConvertsWithinItsDigitsAndRefusesTheRest) {
  EXPECT_EQ(FromBcd(0x1234, 4), 1234u);
  EXPECT_EQ(FromBcd(0x9999, 4), 9999u);
  EXPECT_FALSE(FromBcd(0x12A4, 4));
  // A fifth digit is refused, not cut to 1234.
  EXPECT_FALSE(FromBcd(0x11234, 4));
  // All 16 digits in use, the one width where the check for surplus digits is skipped.
  EXPECT_EQ(FromBcd(0x9999999999999999ull, 16), 9999999999999999ull);
  EXPECT_EQ(ToBcd(1234, 4), 0x1234u);
  EXPECT_EQ(ToBcd(0, 1), 0u);
  EXPECT_FALSE(ToBcd(10000, 4));
  // Digit counts outside 1 to 16 are refused in both directions, whatever the value.
  EXPECT_FALSE(ToBcd(1, 0));
  EXPECT_FALSE(FromBcd(1, 17));
  // A controller's own conversion weighs nibbles above 9 too.
  EXPECT_EQ(WeighBcdDigits(0x00FF, 4), 165u);
  EXPECT_EQ(WeighBcdDigits(0x12345678, 8), 12345678u);
}

TEST(Bits, PackedBitsAndBitsOfWords) {
  std::array<std::uint8_t, 2> to{0xFF, 0x00};
  const std::array<std::uint8_t, 1> from{0b0000'0101};
  // Source bits 1, 0, 1 go to bits 6, 7 and 8, crossing into the second byte. Only bit 7 of the
  // first byte changes, so 0xFF becomes 0x7F.
  CopyPackedBits(from, 3, to, 6);
  EXPECT_EQ(to[0], 0b0111'1111);
  EXPECT_EQ(to[1], 0b0000'0001);
  EXPECT_TRUE(PackedBit(to, 8));
  EXPECT_FALSE(PackedBit(to, 7));
  EXPECT_EQ(PackedBitBytes(0), 0u);
  EXPECT_EQ(PackedBitBytes(9), 2u);
  // The mask for bit 0 with `true` must include 0x8000.
  EXPECT_TRUE(BitInWord(0x8000, RegisterBitMask(0, true)));
  EXPECT_EQ(WithBitInWord(0x00F0, 0x0010, false), 0x00E0u);
  EXPECT_EQ(WithBitInWord(0x0000, 0x0001, true), 0x0001u);
}

TEST(WordOrders, LayOutA32BitValueByEachOrder) {
  std::array<std::uint8_t, 4> wire{};
  PutU32(0x11223344, {.highByteFirst = true, .lowWordFirst = false}, wire);
  EXPECT_EQ(wire, (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
  // Both orders reversed together turn the four bytes fully round. The read below uses the bytes
  // this call left in `wire`.
  PutU32(0x11223344, {.highByteFirst = false, .lowWordFirst = true}, wire);
  EXPECT_EQ(wire, (std::array<std::uint8_t, 4>{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(GetU32(wire, {.highByteFirst = false, .lowWordFirst = true}), 0x11223344u);
}

TEST(WordOrders, FromOptionBits) {
  // Three scattered bits, so that a mix-up of the masks shows in the single-bit rows.
  constexpr WordOrderBits kBits{.highByteFirst = 1u << 2, .lowWordFirst = 1u << 1, .lowDwordFirst = 1u << 7};
  struct Case {
    std::uint32_t options;
    bool highByteFirst, lowWordFirst, lowDwordFirst;
  };
  // 0x86 is 0x80 + 0x04 + 0x02, all three options. 0xFFFFFFF9 clears 0x04 and 0x02 and sets every
  // other bit, which shows that unrelated bits have no effect.
  const Case cases[] = {
      {0, false, false, false},      {1u << 2, true, false, false}, {1u << 1, false, true, false},
      {1u << 7, false, false, true}, {0x86, true, true, true},      {0xFFFFFFF9u, false, false, true},
  };
  for (const Case& c : cases) {
    const WordOrder order = WordOrderFromBits(c.options, kBits);
    EXPECT_EQ(order.highByteFirst, c.highByteFirst) << c.options;
    EXPECT_EQ(order.lowWordFirst, c.lowWordFirst) << c.options;
    EXPECT_EQ(order.lowDwordFirst, c.lowDwordFirst) << c.options;
  }
}

TEST(RegisterText, HighOrLowByteFirst) {
  const Bytes wire{'B', 'A', 'D', 'C', 'x', 0};
  EXPECT_EQ(TextFromRegisters(wire, 6, true), "ABCD");
  // The limit of 3 ends in the middle of a register, and no zero byte is needed there.
  EXPECT_EQ(TextFromRegisters(wire, 3, false), "BAD");
  // Three characters get one zero byte, and the swap puts it before the C. Only 4 of the field's 8
  // bytes are written.
  EXPECT_EQ(TextToRegisters("ABC", 8, true), (Bytes{'B', 'A', 0, 'C'}));
}

}  // namespace
