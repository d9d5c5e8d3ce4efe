// The bit-name loader: names found by point type, parameter and bit where the device's
// firmware has them, and every kind of bad line refused with its number while the good ones
// stay.
#include "drivers/honeywell_roc/common/rocplus/bit_names.h"

#include <gtest/gtest.h>

namespace nx::rocplus {
namespace {

// A name is found from its version upwards, and a line without version= already at firmware 0.0.
TEST(RocPlusBitNames, ANameIsFoundWhereTheFirmwareHasIt) {
  const LoadedBitNames loaded = LoadBitNames(
      "# two bytes\n"
      "bit 112 8 5 Zb_Calc_Alarm version=2.0\n"
      "bit 112 8 6 No_Flow_Alarm version=1.0\n"
      "\n"
      "bit 101 12 7 Scanning_Disabled_Alarm   # every firmware\n");
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front().reason;
  // The comment line and the blank line count neither as names nor as problems.
  EXPECT_EQ(loaded.names.Size(), 3u);
  const BitName* zb = loaded.names.Find(112, 8, 5, 2.0F);
  ASSERT_NE(zb, nullptr);
  EXPECT_EQ(zb->name, "Zb_Calc_Alarm");
  EXPECT_EQ(loaded.names.Find(112, 8, 5, 1.5F), nullptr) << "the bit came with 2.0";
  EXPECT_NE(loaded.names.Find(112, 8, 6, 1.0F), nullptr);
  EXPECT_EQ(loaded.names.Find(112, 8, 6, 0.0F), nullptr);
  EXPECT_NE(loaded.names.Find(101, 12, 7, 0.0F), nullptr);
  // Bit 6 has no line of its own, so even a high firmware finds nothing.
  EXPECT_EQ(loaded.names.Find(101, 12, 6, 9.0F), nullptr);
  // Point type and parameter swapped: the key depends on their order.
  EXPECT_EQ(loaded.names.Find(12, 101, 7, 9.0F), nullptr);
}

// Each case puts one bad line between two good ones, so the loader has to go on after a refusal.
TEST(RocPlusBitNames, BadLinesAreRefusedWithTheirNumbers) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"bits 101 12 5 A", "the record \"bits\" is no bit"},
      {"bit 101 12 5", "a bit needs its point type, parameter, bit and name"},
      {"bit 256 12 5 A", "the point type \"256\" is not a number from 0 to 255"},
      {"bit 101 x 5 A", "the parameter \"x\" is not a number from 0 to 255"},
      {"bit 101 12 8 A", "the bit \"8\" is not a number from 0 to 7"},
      {"bit 101 12 -1 A", "the bit \"-1\" is not a number from 0 to 7"},
      {"bit 101 12 5 \"\"", "the bit's name is empty"},
      {"bit 101 12 5 A version=1.", "the version \"1.\" is no decimal number"},
      {"bit 101 12 5 A since=1.0", "unknown option \"since=1.0\""},
      {"bit 101 12 5 \"A", "a quote is not closed"},
      {"bit 101 12 0 Twice", "bit 0 of 101-12 is named twice"},
  };
  for (const Case& c : cases) {
    // The bad line is the second of three. The first names bit 0 of 101-12, which is what makes
    // the case "Twice" a duplicate.
    const LoadedBitNames loaded = LoadBitNames(std::string("bit 101 12 0 First\n") + c.line + "\nbit 101 12 1 Last\n");
    ASSERT_EQ(loaded.problems.size(), 1u) << c.line;
    EXPECT_EQ(loaded.problems.front().line, 2) << c.line;
    EXPECT_EQ(loaded.problems.front().reason, c.reason) << c.line;
    // First and Last remain; a refused line adds no name.
    EXPECT_EQ(loaded.names.Size(), 2u) << c.line;
    // An assertion, since the next line dereferences the result.
    ASSERT_NE(loaded.names.Find(101, 12, 0, 0), nullptr);
    EXPECT_EQ(loaded.names.Find(101, 12, 0, 0)->name, "First") << "the first naming stands";
  }
}

}  // namespace
}  // namespace nx::rocplus
