// The request frames byte by byte, the write data of every form, and the data of read answers.
#include "drivers/protocols/toshiba/frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nx::toshiba {
namespace {

TEST(ToshibaFrames, GoldenReadsOfTheTSeriesAndTheEx200) {
  EXPECT_EQ(ReadRequest(kTSeries, 1, Register::D, 100, 2), "(A01DRD0100,02&19)\r");
  EXPECT_EQ(ReadRequest(kEx200, 5, Register::D, 100, 1), "(5DR0100,01&67)\r");
  EXPECT_EQ(SumOf("(A01DRD0100,02&"), 0x19);
}

TEST(ToshibaFrames, ReadFieldsByRegisterAndDialect) {
  struct {
    const Dialect* dialect;
    Register r;
    std::uint16_t start;
    const char* head;  // up to the count
  } kCases[] = {
      {&kTSeries, Register::X, 1, "(A01DRXW0001,"},    {&kTSeries, Register::Z, 12, "(A01DRW0012,"},
      {&kTSeries, Register::RW, 999, "(A01DRRW0999,"}, {&kTSeries, Register::C, 3, "(A01DRC0003,"},
      {&kEx100, Register::Z, 12, "(A01DRZW12,"},       {&kEx100, Register::T, 7, "(A01DRT007,"},
      {&kEx100, Register::X, 5, "(A01DRXW05,"},        {&kEx100, Register::D, 12, "(A01DR0012,"},
      {&kEx500, Register::SW, 9, "(1DRSW009,"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.head);
    EXPECT_TRUE(ReadRequest(*c.dialect, 1, c.r, c.start, 1).starts_with(c.head));
  }
}

TEST(ToshibaFrames, WriteHeadsOfEveryForm) {
  struct {
    const Dialect* dialect;
    Register r;
    std::uint16_t number;
    std::uint8_t bit;
    const char* head;
  } kCases[] = {
      {&kTSeries, Register::X, 1, 2, "(A01DWX0012"},   {&kTSeries, Register::Z, 100, 0xF, "(A01DWZ100F"},
      {&kTSeries, Register::C, 5, 0, "(A01DWC0005"},   {&kTSeries, Register::D, 10, 0, "(A01DWD0010"},
      {&kTSeries, Register::RW, 7, 0, "(A01DWRW0007"}, {&kEx100, Register::C, 5, 0, "(A01DWC005"},
      {&kEx200, Register::T, 5, 0, "(A1DWT005"},       {&kEx500, Register::D, 10, 0, "(1DW0010"},
      {&kEx100, Register::X, 3, 0xA, "(A01DWX03A"},    {&kEx200, Register::YW, 3, 0, "(A1DWYW03"},
      {&kEx500, Register::F, 3, 0, "(1DWF0003"},       {&kEx100, Register::LW, 3, 0, "(A01DWLW0003"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.head);
    EXPECT_EQ(WriteHead(*c.dialect, 1, c.r, c.number, c.bit), c.head);
  }
}

TEST(ToshibaFrames, WriteDataOfValuesCountersLongsAndStrings) {
  EXPECT_EQ(WriteRequest(kTSeries, 1, Register::X, 1, 2, WriteForm::Value, std::vector<std::uint16_t>{1}),
            "(A01DWX0012,1,0001&F0)\r");
  const auto dword = SplitLong(kTSeries, 0x12345678);
  EXPECT_EQ(WriteData(kTSeries, WriteForm::Value, dword), ",2,5678,1234");
  EXPECT_EQ(WriteData(kEx100, WriteForm::Value, SplitLong(kEx100, 0x12345678)), ",2,1234,5678");
  const std::uint16_t timer[] = {0x0102};
  EXPECT_EQ(WriteData(kTSeries, WriteForm::CounterOrTimer, timer), ",1,0102,00");
  EXPECT_EQ(WriteData(kEx100, WriteForm::CounterOrTimer, timer), ",1,0102");
  const auto abc = StringWords("ABC", 6, true);
  EXPECT_EQ(WriteData(kTSeries, WriteForm::String, abc), ",02,4241,0043");
  EXPECT_EQ(StringWords("ABC", 6, false), (std::vector<std::uint16_t>{0x4142, 0x4300}));
}

TEST(ToshibaFrames, StringLengthsLeaveRoomForTheEndWithinTheTag) {
  EXPECT_EQ(StringWords("ABCDE", 20, true).size(), 3u);
  EXPECT_EQ(StringWords("ABCDEF", 20, true).size(), 4u);
  EXPECT_EQ(StringWords("ABCDEF", 6, true).size(), 3u);
  EXPECT_EQ(StringWords("", 6, true).size(), 1u);
  EXPECT_EQ(StringBytes(StringWords("AB", 4, false), false), (std::vector<std::uint8_t>{'A', 'B', 0, 0}));
}

TEST(ToshibaFrames, LongsJoinInTheDialectsOrderAndOddFloatsReadZero) {
  EXPECT_EQ(JoinLong(kTSeries, 0x5678, 0x1234), 0x12345678u);
  EXPECT_EQ(JoinLong(kEx200, 0x1234, 0x5678), 0x12345678u);
  EXPECT_EQ(FloatOfBits(0x7F800000), 0.0F);
  EXPECT_EQ(FloatOfBits(0x7FC00000), 0.0F);
  EXPECT_EQ(FloatOfBits(0x00000001), 0.0F);
  EXPECT_EQ(FloatOfBits(0x3F800000), 1.0F);
}

TEST(ToshibaFrames, WordsAndElementsOfReadData) {
  EXPECT_EQ(WordsOf("00010ABC", 2), (std::vector<std::uint16_t>{1, 0x0ABC}));
  EXPECT_FALSE(WordsOf("0001", 2));
  EXPECT_FALSE(WordsOf("00G1", 1));
  const auto elements = ElementsOf("000500070100", 2);
  ASSERT_TRUE(elements);
  EXPECT_EQ((*elements)[0].value, 5);
  EXPECT_TRUE((*elements)[0].contact);
  EXPECT_EQ((*elements)[1].value, 7);
  EXPECT_FALSE((*elements)[1].contact);
  EXPECT_FALSE(ElementsOf("00050007010", 2));
}

}  // namespace
}  // namespace nx::toshiba
