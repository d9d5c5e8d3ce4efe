#include "common/values/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using nx::values::Number;

constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Doubles beyond the 64-bit range and NaN have a defined result (run under UBSan).
TEST(Number, TruncationIsDefinedForEveryDouble) {
  struct Case {
    double in;
    std::int64_t out;
  };
  const Case cases[] = {
      {300.7, 300},
      {-1.9, -1},
      {-0.5, 0},
      {9007199254740993.0, 9007199254740992},
      {9223372036854774784.0, 9223372036854774784},  // largest double below 2^63
      {9223372036854775808.0, kMax64},               // 2^63
      {-9223372036854775808.0, kMin64},              // -2^63 is in range
      {-9223372036854777856.0, kMin64},              // next double below -2^63
      {1e300, kMax64},
      {-1e300, kMin64},
      {kInf, kMax64},
      {-kInf, kMin64},
      {kNaN, 0},
      {-kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(nx::values::TruncateToInt64(c.in), c.out) << c.in;
}

TEST(Number, NarrowingToFloatIsDefinedForEveryDouble) {
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  constexpr float kFloatInf = std::numeric_limits<float>::infinity();
  struct Case {
    double in;
    float out;
  };
  const Case cases[] = {
      {0.1, 0.1f},
      {-2.5, -2.5f},
      {3.4028234663852886e38, kFloatMax},
      {0x1.fffffefffffffp127, kFloatMax},  // less than half a unit above: rounds down
      {0x1.ffffffp127, kFloatInf},         // the midpoint rounds to even: infinity
      {-0x1.ffffffp127, -kFloatInf},
      {1e300, kFloatInf},
      {-1e300, -kFloatInf},
      {kInf, kFloatInf},
      {1e-50, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(nx::values::NarrowToFloat(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(nx::values::NarrowToFloat(kNaN)));
}

// A double out of range stored into each integer type: saturated to 64 bits, then cut.
TEST(Number, OutOfRangeRealsCutToIntegerTypes) {
  struct Case {
    VARTYPE vt;
    double in;
    std::int64_t out;  // read back by the type's own signedness
  };
  const Case cases[] = {
      {VT_UI1, 300.7, 44},      {VT_UI1, -1.0, 255}, {VT_I1, 200.0, -56},        {VT_UI2, -1.0, 65535},
      {VT_I2, 40000.0, -25536}, {VT_I4, -1.9, -1},   {VT_UI4, 4294967296.5, 0},  {VT_I4, 1e300, -1},
      {VT_UI4, -1e300, 0},      {VT_I1, kNaN, 0},    {VT_UI4, kInf, 4294967295},
  };
  for (const Case& c : cases) {
    VARIANT slot{};
    nx::values::StoreNumberAt(&slot.llVal, c.vt, Number::Real(c.in));
    const Number back = nx::values::LoadNumberAt(&slot.llVal, c.vt);
    EXPECT_FALSE(back.isReal);
    EXPECT_EQ(back.integer, c.out) << "vt " << c.vt << " of " << c.in;
  }
}

TEST(Number, TextParsesLikeTheCRuntime) {
  struct Case {
    const char* text;
    std::int32_t integer;
    double real;
  };
  const Case cases[] = {
      {"12abc", 12, 12},          {"  -7.9", -7, -7.9}, {"true", 0, 0},  {"", 0, 0},
      {"2024-01-31", 2024, 2024}, {"1e3", 1, 1000},     {"+0x10", 0, 0}, {"99999999999", 2147483647, 99999999999.0},
  };
  for (const Case& c : cases) {
    std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(nx::values::ParseInteger(c.text), c.integer) << c.text;
    EXPECT_EQ(nx::values::ParseInteger(wide.c_str()), c.integer) << c.text;
    EXPECT_EQ(nx::values::ParseReal(c.text), c.real) << c.text;
    EXPECT_EQ(nx::values::ParseReal(wide.c_str()), c.real) << c.text;
  }
  EXPECT_EQ(nx::values::ParseInteger(static_cast<const WCHAR*>(nullptr)), 0);
  EXPECT_EQ(nx::values::ParseReal(static_cast<const char*>(nullptr)), 0.0);
}

}  // namespace
