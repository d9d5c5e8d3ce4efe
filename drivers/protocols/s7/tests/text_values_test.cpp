/*
 * Checks the text coding in both directions against literal PLC bytes: dates, S7 strings with
 * their two header bytes, and plain characters. Decoding is tried where lengths disagree, data
 * ends early or the header is incomplete; encoding is tried with text shorter and longer than the
 * declared length.
 */
#include "drivers/protocols/s7/text_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace nx::protocols::s7;
using Bytes = std::vector<std::uint8_t>;

TEST(S7TextValues, DateAndTimeReadsAsADateAndATwelveHourClock) {
  struct Case {
    Bytes plc;
    const char* text;
  };
  // The BCD bytes run year, month, day, hour, minute, second. Hour 00 shows as 12 AM and hour 12
  // as 12 PM; year 0x89 is the last that falls in the 2000s.
  const Case kCases[] = {
      {{0x08, 0x12, 0x24, 0x12, 0x30, 0x00, 0x00, 0x00}, "12/24/2008 12:30:00 PM"},
      {{0x08, 0x12, 0x24, 0x00, 0x05, 0x09, 0x00, 0x00}, "12/24/2008 12:05:09 AM"},
      {{0x99, 0x01, 0x02, 0x11, 0x59, 0x59, 0x00, 0x00}, "1/2/1999 11:59:59 AM"},
      {{0x89, 0x07, 0x04, 0x23, 0x00, 0x00, 0x00, 0x00}, "7/4/2089 11:00:00 PM"},
  };
  for (const Case& c : kCases) EXPECT_EQ(DecodeDateAndTime(c.plc), c.text);
  EXPECT_EQ(DecodeDateAndTime(Bytes(7, 0)), std::nullopt);
}

TEST(S7TextValues, AnS7StringEndsAtItsCurrentLength) {
  const Bytes twelve{10, 4, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  EXPECT_EQ(DecodeS7String(twelve), "ABCD");
  EXPECT_EQ(DecodeS7String(Bytes{10, 10, 'A', 'B', 'C'}), "ABC") << "a length past the data ends with the data";
  EXPECT_EQ(DecodeS7String(Bytes{0, 3, 'A', 'B', 'C', 'D'}), "ABC") << "maximum 0 stands for 210";
  EXPECT_EQ(DecodeS7String(Bytes{2, 9, 'A', 'B', 'C', 'D'}), "AB") << "the smaller length";
  EXPECT_EQ(DecodeS7String(Bytes{10}), std::nullopt);
  EXPECT_EQ(DecodeCharacters(Bytes{'A', 'B', 0, 'C'}), "AB");
  EXPECT_EQ(DecodeCharacters(Bytes{'A', 'B'}), "AB");
}

TEST(S7TextValues, WrittenStringsFillTheirDeclaredLength) {
  Bytes expected{0x0A, 0x02, 'A', 'B'};
  expected.resize(12, 0);
  EXPECT_EQ(EncodeS7String("AB", 10), expected);
  EXPECT_EQ(EncodeS7String("ABCDEF", 4), (Bytes{4, 4, 'A', 'B', 'C', 'D'}));
  // One 0 ends the shorter text, with no filling up to 10 as in an S7 string; a text that is cut
  // gets no 0.
  EXPECT_EQ(EncodeCharacters("AB", 10), (Bytes{'A', 'B', 0}));
  EXPECT_EQ(EncodeCharacters("ABCDEF", 4), (Bytes{'A', 'B', 'C', 'D'}));
}

}  // namespace
