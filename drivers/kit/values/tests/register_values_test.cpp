/*
 * Checks decoding and encoding of register data against wire bytes written out by hand: single
 * values, bits, coils, coil groups and arrays, then the way back. Three word orders stand for the
 * layouts a device may use. The array tests pass typed host arrays as bytes, so they also check
 * how elements lie in storage.
 */
#include "drivers/kit/values/register_values.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "drivers/vallib_3/variant_value.h"

namespace nx::kit {
namespace {

using Bytes = std::vector<BYTE>;

constexpr WordOrder kModbus{.highByteFirst = true, .lowWordFirst = false, .lowDwordFirst = false};
// Each register still has its high byte first, but the least significant register leads: 1.5,
// which is 0x3FC00000, arrives as 00 00 3F C0.
constexpr WordOrder kLowFirst{.highByteFirst = true, .lowWordFirst = true, .lowDwordFirst = true};
// Against kModbus only the two bytes within each register change places.
constexpr WordOrder kSwappedBytes{.highByteFirst = false, .lowWordFirst = false, .lowDwordFirst = false};

// Takes a new variant on each call, so no earlier type converts the result, and returns a double
// so that one table can hold every type. The check is an EXPECT because a gtest ASSERT can't be
// used in a function that returns a value.
double Decoded(DATATYPE type, const Bytes& wire, WordOrder order) {
  CVariantValue value;
  EXPECT_TRUE(DecodeRegisterValue(type, wire, order, value));
  return value.GetDouble();
}

TEST(ModbusRegisterValuesTest, DecodesEachTypeInEachOrder) {
  struct Case {
    const char* name;
    DATATYPE type;
    Bytes wire;
    WordOrder order;
    double want;
  };
  const Case cases[] = {
      {"word", DATATYPE_WORD, {0x12, 0x34}, kModbus, 0x1234},
      {"word, bytes swapped", DATATYPE_WORD, {0x12, 0x34}, kSwappedBytes, 0x3412},
      {"short negative", DATATYPE_SHORT, {0xFF, 0xFE}, kModbus, -2},
      {"bcd", DATATYPE_BCD, {0x12, 0x34}, kModbus, 1234},
      {"dword, first word high", DATATYPE_DWORD, {0x00, 0x01, 0x00, 0x02}, kModbus, 0x00010002},
      {"dword, first word low", DATATYPE_DWORD, {0x00, 0x01, 0x00, 0x02}, kLowFirst, 0x00020001},
      {"long negative", DATATYPE_LONG, {0xFF, 0xFF, 0xFF, 0xFE}, kModbus, -2},
      {"lbcd", DATATYPE_LBCD, {0x12, 0x34, 0x56, 0x78}, kModbus, 12345678},
      {"float 1.5", DATATYPE_FLOAT, {0x3F, 0xC0, 0x00, 0x00}, kModbus, 1.5},
      {"float 1.5, word low first", DATATYPE_FLOAT, {0x00, 0x00, 0x3F, 0xC0}, kLowFirst, 1.5},
      {"float infinity reads 0", DATATYPE_FLOAT, {0x7F, 0x80, 0x00, 0x00}, kModbus, 0},
      {"float NaN reads 0", DATATYPE_FLOAT, {0x7F, 0xC0, 0x00, 0x01}, kModbus, 0},
      {"float denormal reads 0", DATATYPE_FLOAT, {0x00, 0x00, 0x00, 0x01}, kModbus, 0},
      {"double 2.0", DATATYPE_DOUBLE, {0x40, 0x00, 0, 0, 0, 0, 0, 0}, kModbus, 2.0},
      {"double 2.0, dword and word low first", DATATYPE_DOUBLE, {0, 0, 0, 0, 0, 0, 0x40, 0x00}, kLowFirst, 2.0},
  };
  // The expected numbers are all exact in a double, so plain equality is enough.
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.type, c.wire, c.order), c.want) << c.name;
}

TEST(ModbusRegisterValuesTest, ShortDataOrUnknownTypeFails) {
  CVariantValue value;
  // The DWord and the Double are each one byte short. String fails even with eight bytes, as it
  // has no register width.
  EXPECT_FALSE(DecodeRegisterValue(DATATYPE_DWORD, Bytes{0, 1, 2}, kModbus, value));
  EXPECT_FALSE(DecodeRegisterValue(DATATYPE_DOUBLE, Bytes(7, 0), kModbus, value));
  EXPECT_FALSE(DecodeRegisterValue(DATATYPE_STRING, Bytes(8, 0), kModbus, value));
  EXPECT_FALSE(DecodeRegisterBit(Bytes{1}, 1, kModbus, value));
  EXPECT_FALSE(DecodeCoil(Bytes{}, 1, value));
  EXPECT_FALSE(DecodeCoilGroup(Bytes{}, 0, 4, value));
}

// A value keeps the type it was given first, as a tag's value does.
TEST(ModbusRegisterValuesTest, BitsOfRegistersCoilsAndCoilGroups) {
  CVariantValue bit;
  ASSERT_TRUE(DecodeRegisterBit(Bytes{0x80, 0x00}, 0x8000, kModbus, bit));
  EXPECT_TRUE(bit.GetBool());
  // The variant is still true from the decode before, so this also shows that a false is written
  // and not merely left. With swapped bytes the register is 0x0080, outside the mask.
  ASSERT_TRUE(DecodeRegisterBit(Bytes{0x80, 0x00}, 0x8000, kSwappedBytes, bit));
  EXPECT_FALSE(bit.GetBool());
  ASSERT_TRUE(DecodeCoil(Bytes{0x04}, 0x04, bit));
  EXPECT_TRUE(bit.GetBool());
  // Sixteen coils with the first in bit 0; a group of 4 starting at coil 6 of the word.
  CVariantValue group;
  ASSERT_TRUE(DecodeCoilGroup(Bytes{0x01, 0x80}, 0, 16, group));
  EXPECT_EQ(group.GetWord(), 0x8001);
  // The bytes pack low byte first to 0x03C0; shifted right by 6 this leaves 0xF, the four coils 6
  // to 9.
  ASSERT_TRUE(DecodeCoilGroup(Bytes{0xC0, 0x03, 0x00, 0x00}, 6, 4, group));
  EXPECT_EQ(group.GetWord(), 0xF);
  // Bit 15 ends the first word and bit 16 starts the second, so the group is complete only if all
  // the bytes are packed before the shift.
  ASSERT_TRUE(DecodeCoilGroup(Bytes{0x00, 0x80, 0x01, 0x00}, 15, 2, group)) << "a group across two words";
  EXPECT_EQ(group.GetWord(), 0x3);
}

TEST(ModbusRegisterValuesTest, ArraysDecodeIntoElementStorage) {
  // Each element takes two registers, the low one first: registers 1 and 2 make 0x00020001, and
  // the next element starts at the fifth byte.
  std::array<std::uint32_t, 2> dwords{};
  ASSERT_TRUE(DecodeArray(DATATYPE_DWORD, Bytes{0, 1, 0, 2, 0, 3, 0, 4}, kLowFirst, 2,
                          {reinterpret_cast<BYTE*>(dwords.data()), sizeof dwords}));
  EXPECT_EQ(dwords[0], 0x00020001u);
  EXPECT_EQ(dwords[1], 0x00040003u);

  // The bytes 05 and 02 set coils 0, 2 and 9. Coil 9 lies in the second byte, so it shows that the
  // bit index starts again there.
  std::array<std::uint16_t, 10> bools{};
  ASSERT_TRUE(DecodeArray(DATATYPE_BOOLEAN, Bytes{0x05, 0x02}, kModbus, 10,
                          {reinterpret_cast<BYTE*>(bools.data()), sizeof bools}));
  EXPECT_EQ(bools[0], 0xFFFF);
  EXPECT_EQ(bools[1], 0);
  EXPECT_EQ(bools[2], 0xFFFF);
  EXPECT_EQ(bools[9], 0xFFFF);

  std::array<std::uint16_t, 4> words{};
  // Four Words need 8 bytes on each side. The first call has only 4 bytes of wire; the second has
  // enough wire but only 6 bytes of storage.
  EXPECT_FALSE(
      DecodeArray(DATATYPE_WORD, Bytes{0, 1, 0, 2}, kModbus, 4, {reinterpret_cast<BYTE*>(words.data()), sizeof words}))
      << "wire too short for the elements";
  EXPECT_FALSE(DecodeArray(DATATYPE_WORD, Bytes(8, 0), kModbus, 4, {reinterpret_cast<BYTE*>(words.data()), 6}))
      << "storage too short";
}

TEST(ModbusRegisterValuesTest, EncodeIsTheInverseOfDecode) {
  const WordOrder orders[] = {kModbus, kLowFirst, kSwappedBytes};
  // The round trip runs in each order because a mistake made in one direction only would show up
  // as a changed number.
  for (const WordOrder order : orders) {
    CVariantValue in;
    in.SetFloat(-12.25f);
    std::array<BYTE, 4> wire{};
    ASSERT_TRUE(EncodeRegisterValue(DATATYPE_FLOAT, in, order, wire));
    CVariantValue out;
    ASSERT_TRUE(DecodeRegisterValue(DATATYPE_FLOAT, wire, order, out));
    EXPECT_EQ(out.GetFloat(), -12.25f);

    // Both variants hold a Float by now and convert what they are given; 1234.5 is exact in single
    // precision, so it comes back unchanged.
    in.SetDouble(1234.5);
    std::array<BYTE, 8> wide{};
    ASSERT_TRUE(EncodeRegisterValue(DATATYPE_DOUBLE, in, order, wide));
    ASSERT_TRUE(DecodeRegisterValue(DATATYPE_DOUBLE, wide, order, out));
    EXPECT_EQ(out.GetDouble(), 1234.5);
  }
  CVariantValue bcd;
  bcd.SetWord(1234);
  std::array<BYTE, 2> wire{};
  ASSERT_TRUE(EncodeRegisterValue(DATATYPE_BCD, bcd, kModbus, wire));
  EXPECT_EQ(wire, (std::array<BYTE, 2>{0x12, 0x34}));
  // The buffer still holds 12 34 from the call before, so the zeros show that it was overwritten.
  // The call itself still returns true.
  bcd.SetWord(10000);
  ASSERT_TRUE(EncodeRegisterValue(DATATYPE_BCD, bcd, kModbus, wire));
  EXPECT_EQ(wire, (std::array<BYTE, 2>{0, 0})) << "too large for four digits";

  // In BCD 1234 is 0x1234, sent as 34 12 with the low byte first; 9999 is the largest number that
  // four digits hold.
  const std::array<std::uint16_t, 2> elements{1234, 9999};
  std::array<BYTE, 4> arrayWire{};
  ASSERT_TRUE(EncodeRegisterArray(DATATYPE_BCD, {reinterpret_cast<const BYTE*>(elements.data()), 4}, 2, kSwappedBytes,
                                  arrayWire));
  EXPECT_EQ(arrayWire, (std::array<BYTE, 4>{0x34, 0x12, 0x99, 0x99}));
}

}  // namespace
}  // namespace nx::kit
