/*
 * Pins the conversion between PLC bytes and numbers in both directions, for single values, floats
 * and arrays, along with the reply size and the write length field. The tables pair a tag type
 * with a Coding because the result depends on both: a memory class can override the device's byte
 * order and bring its own number format. The array test feeds prepared elements back into the
 * encoder, so a change to one direction alone shows up there.
 */
#include "drivers/protocols/s7/value_coding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace nx::protocols::s7;

// Every field is at its default, which the cases read as plain numbers with the high byte first.
constexpr Coding kDataBlock{};
constexpr Coding kLittle{.littleEndian = true};
constexpr Coding kCounter{.memoryClass = MemoryClass::Counter};
constexpr Coding kTimer{.memoryClass = MemoryClass::Timer};
constexpr Coding kS5Time{.format = ValueFormat::S5Time};
constexpr Coding kS5TimeLittle{.format = ValueFormat::S5Time, .littleEndian = true};
constexpr Coding kCounterFormat{.format = ValueFormat::CounterBcd};
constexpr Coding kBcd16{.format = ValueFormat::Bcd16};
constexpr Coding kBcd32{.format = ValueFormat::Bcd32};
// Little-endian is set here and in the next constant, yet the cases expect the high byte first:
// the device's setting has no effect on these classes.
constexpr Coding kS200Counter{.memoryClass = MemoryClass::S200Counter, .littleEndian = true};
constexpr Coding kS200Timer{.memoryClass = MemoryClass::S200Timer, .littleEndian = true};

TEST(S7ValueCoding, SingleValuesReadInTheirByteOrderAndFormat) {
  struct Case {
    const char* name;
    DATATYPE type;
    Coding coding;
    Bytes plc;
    std::int64_t value;
  };
  // The S5 time 0x2123 is time base 2, one second, with 123 counts, hence 123000 ms. The word
  // 0x1234 shows how formats differ: 0x1234 as plain binary, 1234 as 16-bit BCD, 999 in the
  // counter format. The S7-200 rows hold the value alone, without the status byte that stands
  // before it in a write.
  const Case kCases[] = {
      {"word, S7 order", DATATYPE_WORD, kDataBlock, {0x12, 0x34}, 0x1234},
      {"word, little-endian", DATATYPE_WORD, kLittle, {0x12, 0x34}, 0x3412},
      {"short is signed", DATATYPE_SHORT, kDataBlock, {0xFF, 0xFE}, -2},
      {"char is signed", DATATYPE_CHAR, kDataBlock, {0x80}, -128},
      {"counter C3", DATATYPE_WORD, kCounter, {0x01, 0x23}, 123},
      {"counter C3 ignores the device's order",
       DATATYPE_WORD,
       {.memoryClass = MemoryClass::Counter, .littleEndian = true},
       {0x01, 0x23},
       123},
      {"counter format held to 999", DATATYPE_WORD, kCounterFormat, {0x12, 0x34}, 999},
      {"16-bit BCD format", DATATYPE_WORD, kBcd16, {0x12, 0x34}, 1234},
      {"BCD type", DATATYPE_BCD, kDataBlock, {0x99, 0x99}, 9999},
      {"S5 time word", DATATYPE_LONG, kS5Time, {0x21, 0x23}, 123000},
      {"timer T1", DATATYPE_DWORD, kTimer, {0x21, 0x23}, 123000},
      {"timer ignores the device's order",
       DATATYPE_DWORD,
       {.memoryClass = MemoryClass::Timer, .littleEndian = true},
       {0x21, 0x23},
       123000},
      {"long, S7 order", DATATYPE_LONG, kDataBlock, {0xFF, 0xFF, 0xFF, 0xFE}, -2},
      {"dword, little-endian", DATATYPE_DWORD, kLittle, {0x01, 0x02, 0x03, 0x04}, 0x04030201},
      {"32-bit BCD format", DATATYPE_DWORD, kBcd32, {0x12, 0x34, 0x56, 0x78}, 12345678},
      {"LBCD type", DATATYPE_LBCD, kLittle, {0x78, 0x56, 0x34, 0x12}, 12345678},
      {"S7-200 timer value in S7 order", DATATYPE_DWORD, kS200Timer, {0x00, 0x00, 0x01, 0x00}, 256},
      {"S7-200 counter value in S7 order", DATATYPE_WORD, kS200Counter, {0x01, 0x00}, 256},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(DecodeInteger(c.type, c.plc, c.coding), c.value) << c.name;
  }
  EXPECT_EQ(DecodeInteger(DATATYPE_WORD, Bytes{0x12}, kDataBlock), std::nullopt) << "too few bytes";
  // A string has no fixed element size, so it gives nothing although bytes are there.
  EXPECT_EQ(DecodeInteger(DATATYPE_STRING, Bytes{0x12, 0x34}, kDataBlock), std::nullopt);
}

TEST(S7ValueCoding, FloatsThatAreNoNormalNumberReadAsZero) {
  // A bit pattern that is no normal number gives 0, while missing bytes give nothing, so a caller
  // can tell a replaced value from a short reply.
  EXPECT_EQ(DecodeFloat(Bytes{0x7F, 0xC0, 0x00, 0x00}, kDataBlock), 0.0f) << "NaN";
  EXPECT_EQ(DecodeFloat(Bytes{0x7F, 0x80, 0x00, 0x00}, kDataBlock), 0.0f) << "infinity";
  EXPECT_EQ(DecodeFloat(Bytes{0x00, 0x00, 0x00, 0x01}, kDataBlock), 0.0f) << "denormal";
  EXPECT_EQ(DecodeFloat(Bytes{0x3F, 0x80, 0x00, 0x00}, kDataBlock), 1.0f);
  EXPECT_EQ(DecodeFloat(Bytes{0x00, 0x00, 0x80, 0x3F}, kLittle), 1.0f);
  EXPECT_EQ(DecodeFloat(Bytes{0x3F, 0x80, 0x00}, kDataBlock), std::nullopt);
}

TEST(S7ValueCoding, WritesSendTheBytesOfTheirFormat) {
  struct Case {
    const char* name;
    DATATYPE type;
    Coding coding;
    std::int64_t value;
    Bytes plc;
  };
  // Values out of range end differently by format: an S5 time stops at 0x3999, which is 999 counts
  // of 10 s, a counter stops at 999, and a BCD word beyond 9999 becomes 0. A time of 5 ms is below
  // the finest step of 10 ms and is sent as 0. S7-200 counters and timers come out one byte longer
  // than their value, for the status byte in front.
  const Case kCases[] = {
      {"word, S7 order", DATATYPE_WORD, kDataBlock, 0x1234, {0x12, 0x34}},
      {"word, little-endian", DATATYPE_WORD, kLittle, 0x1234, {0x34, 0x12}},
      {"S5 time 123000 ms", DATATYPE_LONG, kS5Time, 123000, {0x21, 0x23}},
      {"S5 time 5 ms", DATATYPE_LONG, kS5Time, 5, {0x00, 0x00}},
      {"S5 time beyond the longest", DATATYPE_LONG, kS5Time, 20000000, {0x39, 0x99}},
      {"S5 time, little-endian", DATATYPE_DWORD, kS5TimeLittle, 123000, {0x23, 0x21}},
      {"negative S5 time sends its low bits", DATATYPE_LONG, kS5Time, -2, {0xFF, 0xFE}},
      {"timer always in S7 order",
       DATATYPE_DWORD,
       {.memoryClass = MemoryClass::Timer, .littleEndian = true},
       123000,
       {0x21, 0x23}},
      {"KC 1500", DATATYPE_WORD, kCounterFormat, 1500, {0x09, 0x99}},
      {"counter C1 1500", DATATYPE_WORD, kCounter, 1500, {0x09, 0x99}},
      {"16-bit BCD format", DATATYPE_WORD, kBcd16, 1234, {0x12, 0x34}},
      {"BCD beyond 9999 is 0", DATATYPE_BCD, kDataBlock, 10000, {0x00, 0x00}},
      {"LBCD", DATATYPE_LBCD, kDataBlock, 12345678, {0x12, 0x34, 0x56, 0x78}},
      {"32-bit BCD format", DATATYPE_DWORD, kBcd32, 99, {0x00, 0x00, 0x00, 0x99}},
      {"long, little-endian", DATATYPE_LONG, kLittle, 0x01020304, {0x04, 0x03, 0x02, 0x01}},
      {"S7-200 counter: status byte, value high byte first", DATATYPE_WORD, kS200Counter, 0x0102, {0x00, 0x01, 0x02}},
      {"S7-200 timer: status byte, value high byte first",
       DATATYPE_DWORD,
       kS200Timer,
       0x01020304,
       {0x00, 0x01, 0x02, 0x03, 0x04}},
      {"byte", DATATYPE_BYTE, kDataBlock, 0x1FF, {0xFF}},
  };
  for (const Case& c : kCases) EXPECT_EQ(EncodeInteger(c.type, c.value, c.coding), c.plc) << c.name;
  EXPECT_EQ(EncodeFloat(1.0f, kDataBlock), (Bytes{0x3F, 0x80, 0x00, 0x00}));
  EXPECT_EQ(EncodeFloat(1.0f, kLittle), (Bytes{0x00, 0x00, 0x80, 0x3F}));
}

TEST(S7ValueCoding, RepliesCarryTheBytesOfTheirValue) {
  EXPECT_EQ(ReplyBytes(DATATYPE_WORD_ARRAY, kDataBlock, 20), 20u);
  // 20 bytes of tag data are five LONG values, each a 2-byte time word in the PLC: 20 / 4 * 2 =
  // 10.
  EXPECT_EQ(ReplyBytes(DATATYPE_LONG_ARRAY, kS5Time, 20), 10u) << "two PLC bytes per 4-byte value";
  // A DATE_AND_TIME is 8 bytes whatever the size of the text tag, here 26.
  EXPECT_EQ(ReplyBytes(DATATYPE_STRING, {.format = ValueFormat::DateAndTime}, 26), 8u);
  EXPECT_EQ(ReplyBytes(DATATYPE_STRING, {.format = ValueFormat::S7String}, 10), 12u);
  EXPECT_EQ(ReplyBytes(DATATYPE_STRING, {.format = ValueFormat::Characters}, 10), 10u);
}

// Reads prepared bytes as typed elements. The byte count must be a multiple of the size of T,
// since memcpy copies all the bytes into a vector sized by the division.
template <class T>
std::vector<T> Elements(const Bytes& bytes) {
  std::vector<T> out(bytes.size() / sizeof(T));
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

TEST(S7ValueCoding, ArraysArePreparedElementByElementAndBack) {
  const Bytes words{0x12, 0x34, 0x00, 0x01};
  // Prepared elements are in this machine's layout, so they compare as native numbers whatever
  // order the PLC bytes had.
  EXPECT_EQ(Elements<std::uint16_t>(*PrepareArray(DATATYPE_WORD, kDataBlock, words)),
            (std::vector<std::uint16_t>{0x1234, 0x0001}));
  EXPECT_EQ(Elements<std::uint16_t>(*PrepareArray(DATATYPE_WORD, kCounterFormat, words)),
            (std::vector<std::uint16_t>{999, 1}));
  // 0x2123 is 123 s; 0x0005 has time base 0, so it is 5 counts of 10 ms, 50 ms. The four PLC bytes
  // grow to eight tag bytes and shrink back when encoded.
  const Bytes times{0x21, 0x23, 0x00, 0x05};
  const Bytes prepared = *PrepareArray(DATATYPE_LONG, kS5Time, times);
  EXPECT_EQ(Elements<std::int32_t>(prepared), (std::vector<std::int32_t>{123000, 50}));
  EXPECT_EQ(EncodeArray(DATATYPE_LONG, kS5Time, prepared), times) << "the byte count halves again";
  const Bytes floats{0x7F, 0xC0, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00};
  const Bytes preparedFloats = *PrepareArray(DATATYPE_FLOAT, kDataBlock, floats);
  EXPECT_EQ(Elements<float>(preparedFloats), (std::vector<float>{0.0f, 1.0f}));
  // The NaN was already replaced by 0 when the array was prepared, so four zero bytes go back and
  // not the NaN's pattern.
  EXPECT_EQ(EncodeArray(DATATYPE_FLOAT, kLittle, preparedFloats), (Bytes{0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}));
  // 0x1234 becomes the number 1234 and then the digits 0x1234 again; valid BCD survives the round
  // trip unchanged.
  EXPECT_EQ(EncodeArray(DATATYPE_BCD, kDataBlock, *PrepareArray(DATATYPE_BCD, kDataBlock, words)), words);
  EXPECT_EQ(PrepareArray(DATATYPE_WORD, kDataBlock, Bytes{1, 2, 3}), std::nullopt) << "half an element";
  EXPECT_EQ(EncodeArray(DATATYPE_LONG, kDataBlock, Bytes{1, 2}), std::nullopt);
  EXPECT_EQ(PrepareArray(DATATYPE_STRING, kDataBlock, words), std::nullopt);
}

TEST(S7ValueCoding, WriteItemsCountBitsExceptForCountersTimersAndGateways) {
  EXPECT_EQ(WriteLengthField(DATATYPE_BOOLEAN, MemoryClass::Flags, 1, false), 1);
  EXPECT_EQ(WriteLengthField(DATATYPE_WORD, MemoryClass::DataBlock, 2, false), 16);
  EXPECT_EQ(WriteLengthField(DATATYPE_WORD, MemoryClass::Counter, 2, false), 2);
  EXPECT_EQ(WriteLengthField(DATATYPE_DWORD, MemoryClass::Timer, 2, false), 2);
  // The gateway flag outweighs the memory class: the same two data block bytes that count as 16
  // bits above count as 2 here.
  EXPECT_EQ(WriteLengthField(DATATYPE_WORD, MemoryClass::DataBlock, 2, true), 2);
}

}  // namespace
