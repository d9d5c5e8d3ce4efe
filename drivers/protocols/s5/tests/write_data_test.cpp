/*
 * Checks the data bytes of write telegrams: words and double words in both byte orders, bit and
 * byte changes within a word, each value format and strings. Values are compared as words or,
 * through the Word and Dword helpers, as the bytes that would be sent. Most cases sit at a limit,
 * since values out of range are held or zeroed rather than refused.
 */
#include "drivers/protocols/s5/write_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace nx::protocols::s5;
using Bytes = std::vector<std::uint8_t>;

Bytes Word(std::uint16_t word, ByteOrder order = ByteOrder::HighFirst) {
  Bytes out;
  AppendWord(out, word, order);
  return out;
}

Bytes Dword(std::uint32_t dword, ByteOrder order = ByteOrder::HighFirst) {
  Bytes out;
  AppendDword(out, dword, order);
  return out;
}

TEST(S5WriteData, WordsAndDoubleWordsInEitherByteOrderReadBackAsWritten) {
  EXPECT_EQ(Word(0x1234), (Bytes{0x12, 0x34}));
  EXPECT_EQ(Word(0x1234, ByteOrder::LowFirst), (Bytes{0x34, 0x12}));
  EXPECT_EQ(Dword(0x11223344), (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(Dword(0x11223344, ByteOrder::LowFirst), (Bytes{0x44, 0x33, 0x22, 0x11}));
  for (const ByteOrder order : {ByteOrder::HighFirst, ByteOrder::LowFirst}) {
    // Reading with the order used for writing must give the value back, whichever order it is.
    EXPECT_EQ(ReadWord(Word(0xA55A, order), order), 0xA55A);
    EXPECT_EQ(ReadDword(Dword(0xDEADBEEF, order), order), 0xDEADBEEFu);
  }
}

TEST(S5WriteData, BitsAndBytesChangeOnlyTheirPartOfTheWord) {
  EXPECT_EQ(WordWithBit(0x1200, 0x8000, true), 0x9200);
  EXPECT_EQ(WordWithBit(0x9200, 0x8000, false), 0x1200);
  EXPECT_EQ(WordWithBit(0x0001, 0x0001, true), 0x0001);
  // The mask names the byte to clear and the last argument the byte to fill, so the two must
  // agree.
  EXPECT_EQ(WordWithByte(0x1234, 0x00FF, 0xAB, true), 0x12AB);   // KR
  EXPECT_EQ(WordWithByte(0x1234, 0xFF00, 0xAB, false), 0xAB34);  // KL
}

TEST(S5WriteData, CountersAreHeldTo999AsUnsignedWordsInBcd) {
  struct Case {
    std::int64_t value;
    Bytes sent;
  };
  // Values are cut to 16 bits before they are held to 999: -1 becomes 65535 and then 999, while
  // 65536 becomes 0.
  const Case kCases[] = {
      {123, {0x01, 0x23}},   {1234, {0x09, 0x99}}, {0, {0x00, 0x00}},
      {999, {0x09, 0x99}},   {-1, {0x09, 0x99}},  // 0xFFFF as an unsigned word
      {65536, {0x00, 0x00}},                      // its low 16 bits
  };
  for (const Case& c : kCases) EXPECT_EQ(Word(KcWriteWord(c.value)), c.sent) << c.value;
}

TEST(S5WriteData, TimesTakeTheFinestBase) {
  struct Case {
    std::int64_t ms;
    Bytes sent;
  };
  // 5000 ms is 500 x 10 ms, so 0x0500; 50000 ms needs the 100 ms base, so 0x1500.
  const Case kCases[] = {{5000, {0x05, 0x00}},    {50000, {0x15, 0x00}},   {9990, {0x09, 0x99}},
                         {9990000, {0x39, 0x99}}, {9990001, {0x39, 0x99}}, {-5, {0x00, 0x00}}};
  for (const Case& c : kCases) EXPECT_EQ(Word(KtWriteWord(c.ms)), c.sent) << c.ms;
}

TEST(S5WriteData, FloatsAsKgWithZerosForWhatKgCannotHold) {
  EXPECT_EQ(Dword(KgWriteDword(1.0F)), (Bytes{0x01, 0x40, 0x00, 0x00}));
  EXPECT_EQ(Dword(KgWriteDword(0.0F)), (Bytes{0x80, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Dword(KgWriteDword(1.0F), ByteOrder::LowFirst), (Bytes{0x00, 0x00, 0x40, 0x01}));
  // These zeros differ from the code of 0.0 itself, which is 0x80000000.
  EXPECT_EQ(KgWriteDword(std::numeric_limits<float>::max()), 0u);
  EXPECT_EQ(KgWriteDword(std::numeric_limits<float>::infinity()), 0u);
  EXPECT_EQ(KgWriteDword(std::numeric_limits<float>::quiet_NaN()), 0u);
}

TEST(S5WriteData, BcdIsHeldToItsDigits) {
  EXPECT_EQ(BcdWriteWord(1234), 0x1234);
  // Held to the highest value, unlike WordToBcd, which codes 10000 as 0.
  EXPECT_EQ(BcdWriteWord(10000), 0x9999);
  EXPECT_EQ(BcdWriteWord(-1), 0x0000);
  EXPECT_EQ(BcdWriteDword(12345678), 0x12345678u);
  EXPECT_EQ(BcdWriteDword(100000000), 0x99999999u);
  EXPECT_EQ(BcdWriteDword(-1), 0u);
}

TEST(S5WriteData, StringsAreWholeWordsWithRoomForTheirTerminator) {
  struct Case {
    std::string text;
    std::size_t maxLength;
    Bytes data;
  };
  // "AB" fills its word, so the terminator needs another. Text that reaches the maximum gets no
  // terminator; the zero after "ABCDE" with a maximum of 5 only fills the last word.
  const Case kCases[] = {
      {"AB", 10, {'A', 'B', 0, 0}},
      {"ABC", 10, {'A', 'B', 'C', 0}},
      {"", 10, {0, 0}},
      {"ABCDEFGHIJ", 10, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}},
      {"ABCDEFGHIJKL", 10, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}},
      {"ABCDEFGHI", 10, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 0}},
      {"ABCDE", 5, {'A', 'B', 'C', 'D', 'E', 0}},
  };
  for (const Case& c : kCases) EXPECT_EQ(StringWriteData(c.text, c.maxLength), c.data) << c.text;
}

}  // namespace
