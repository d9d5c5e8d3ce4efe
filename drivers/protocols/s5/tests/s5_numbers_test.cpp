/*
 * Checks the S5 time, counter and BCD conversions against fixed words, mostly at the points where
 * a result changes: the last time a base can hold, the highest count, and one digit too many.
 * Times are tested for both codings of the count, BCD and plain.
 */
#include "drivers/protocols/s5/s5_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace nx::protocols::s5;

TEST(S5Time, WordsReadInEachBase) {
  struct Case {
    std::uint16_t word;
    std::uint32_t ms;
  };
  // 0x00FF has digits above 9, which weigh 15 x 10 + 15 = 165, so 1650 ms.
  const Case kCases[] = {{0x0000, 0},      {0x0999, 9990},    {0x1123, 12300},
                         {0x2123, 123000}, {0x3999, 9990000}, {0x00FF, 1650}};
  for (const Case& c : kCases) EXPECT_EQ(TimeWordToMs(c.word), c.ms) << std::hex << c.word;
}

TEST(S5Time, ATimerWordCountsItsLowBitsAsAPlainNumber) {
  struct Case {
    std::uint16_t word;
    std::uint32_t ms;
  };
  // 0x0123 is 291 here, not 123, so 2910 ms. In 0xC005 the two top bits are ignored, which leaves
  // base 0 and a count of 5.
  const Case kCases[] = {{0x0000, 0}, {0x0123, 2910}, {0x1FFF, 409500}, {0x3001, 10000}, {0xC005, 50}};
  for (const Case& c : kCases) EXPECT_EQ(PlainTimeWordToMs(c.word), c.ms) << std::hex << c.word;
}

TEST(S5Time, TimesTakeTheFinestBaseThatHoldsThem) {
  struct Case {
    std::int64_t ms;
    std::uint16_t word;
  };
  // One millisecond past a base's limit moves to the next base and truncates: 99901 ms becomes 99
  // x 1 s. Below 10 ms nothing is left.
  const Case kCases[] = {{5, 0x0000},      {9990, 0x0999},   {9991, 0x1099},   {99900, 0x1999},   {99901, 0x2099},
                         {123000, 0x2123}, {999000, 0x2999}, {999001, 0x3099}, {9990000, 0x3999}, {20000000, 0x3999}};
  for (const Case& c : kCases) {
    EXPECT_EQ(MsToTimeWord(c.ms, NegativeTime::LowBits), c.word) << c.ms;
    EXPECT_EQ(MsToTimeWord(c.ms, NegativeTime::Zero), c.word) << c.ms;
  }
  // The round trip is exact only because 123000 is a multiple of the chosen base, 1 s.
  EXPECT_EQ(TimeWordToMs(MsToTimeWord(123000, NegativeTime::LowBits)), 123000u);
}

TEST(S5Time, ATimersOwnWordCountsPlainly) {
  EXPECT_EQ(MsToPlainTimeWord(20000), 0x10C8) << "200 of 100 ms";
  EXPECT_EQ(MsToPlainTimeWord(9990), 0x03E7);
  // Capped at 999 x 10 s: base 3 above the plain count 0x3E7.
  EXPECT_EQ(MsToPlainTimeWord(20000000), 0x33E7);
  EXPECT_EQ(MsToPlainTimeWord(-5), 0x0000);
  EXPECT_EQ(PlainTimeWordToMs(MsToPlainTimeWord(123000)), 123000u);
}

TEST(S5Time, ANegativeTimeIsItsLowBitsOrZeroAsTheCallerChooses) {
  EXPECT_EQ(MsToTimeWord(-1, NegativeTime::LowBits), 0xFFFF);
  // -65538 is two below a multiple of 65536, so its low 16 bits are 0xFFFE.
  EXPECT_EQ(MsToTimeWord(-65536 - 2, NegativeTime::LowBits), 0xFFFE);
  EXPECT_EQ(MsToTimeWord(-1, NegativeTime::Zero), 0x0000);
}

TEST(S5Counter, ThreeDigitsHeldTo999) {
  EXPECT_EQ(CounterFromBcd(0x0123), 123);
  EXPECT_EQ(CounterFromBcd(0x1234), 999);
  EXPECT_EQ(CounterToBcd(123), 0x0123);
  EXPECT_EQ(CounterToBcd(1500), 0x0999);
  EXPECT_EQ(CounterToBcd(-4), 0x0000);
}

TEST(S5Bcd, WordsAndDoubleWordsWeighTheirNibbles) {
  EXPECT_EQ(WordFromBcd(0x9999), 9999);
  EXPECT_EQ(WordFromBcd(0x00FF), 165);
  EXPECT_EQ(DwordFromBcd(0x12345678), 12345678u);
  EXPECT_EQ(WordToBcd(1234), 0x1234);
  EXPECT_EQ(WordToBcd(10000), 0) << "more digits than the word holds";
  EXPECT_EQ(WordToBcd(-1), 0);
  EXPECT_EQ(DwordToBcd(99999999), 0x99999999u);
  EXPECT_EQ(DwordToBcd(100000000), 0u);
}

}  // namespace
