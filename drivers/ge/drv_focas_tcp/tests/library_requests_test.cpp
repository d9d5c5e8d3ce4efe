// The mantissa and exponent of macro values, both ways.
#include "drivers/ge/drv_focas_tcp/library_requests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nx::focas_tcp {
namespace {

// Each case is split and then joined again, so the two functions are checked against fixed numbers
// and against each other.
TEST(FocasMacroValues, SplitAndJoin) {
  struct Case {
    double value;
    std::int32_t mantissa;
    std::int16_t exponent;
  };
  // The value is the mantissa divided by ten to the power of the exponent: 12500000 with 6 is
  // 12.5, and 99999990 with 2 is 999999.9.
  const Case kCases[] = {
      {0, 0, 0},
      {1.5, 15000000, 7},
      {12.5, 12500000, 6},
      {0.001234, 1234000, 9},  // rounded: truncation gives 1233999
      {-2.5, -25000000, 7},
      {999999.9, 99999990, 2},
      {0.5, 5000000, 7},
  };
  for (const Case& c : kCases) {
    MacroPair pair;
    ASSERT_TRUE(SplitMacroValue(c.value, pair)) << c.value;
    EXPECT_EQ(pair.mantissa, c.mantissa) << c.value;
    EXPECT_EQ(pair.exponent, c.exponent) << c.value;
    // The tolerance is relative, so for 0 it is 0 and the join must be exact.
    EXPECT_NEAR(MacroPairValue(pair.mantissa, pair.exponent), c.value, std::fabs(c.value) * 1e-7);
  }
  MacroPair pair;
  // NaN and infinity have no mantissa, so the split must refuse them.
  EXPECT_FALSE(SplitMacroValue(std::numeric_limits<double>::quiet_NaN(), pair));
  EXPECT_FALSE(SplitMacroValue(std::numeric_limits<double>::infinity(), pair));
  EXPECT_DOUBLE_EQ(MacroPairValue(314159, 5), 3.14159);
}

}  // namespace
}  // namespace nx::focas_tcp
