#include "drivers/protocols/modbus/words.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::Hex;
using testing::ToHex;

TEST(ModbusWords, LayoutsOfEachOrder) {
  struct Case {
    const char* name;
    WordOrder order;
    std::string u16;  // 0x1122
    std::string u32;  // 0x11223344
    std::string u64;  // 0x1122334455667788
  };
  const Case kCases[] = {
      {"protocol order, high words first", {true, false, false}, "11 22", "11 22 33 44", "11 22 33 44 55 66 77 88"},
      {"low word first", {true, true, false}, "11 22", "33 44 11 22", "33 44 11 22 77 88 55 66"},
      {"low words and double words first", {true, true, true}, "11 22", "33 44 11 22", "77 88 55 66 33 44 11 22"},
      {"low double word first only", {true, false, true}, "11 22", "11 22 33 44", "55 66 77 88 11 22 33 44"},
      {"bytes swapped", {false, false, false}, "22 11", "22 11 44 33", "22 11 44 33 66 55 88 77"},
      {"everything low first", {false, true, true}, "22 11", "44 33 22 11", "88 77 66 55 44 33 22 11"},
  };
  for (const auto& c : kCases) {
    std::array<std::uint8_t, 2> w16{};
    std::array<std::uint8_t, 4> w32{};
    std::array<std::uint8_t, 8> w64{};
    PutU16(0x1122, c.order, w16);
    PutU32(0x11223344, c.order, w32);
    PutU64(0x1122334455667788, c.order, w64);
    EXPECT_EQ(ToHex(w16), c.u16) << c.name;
    EXPECT_EQ(ToHex(w32), c.u32) << c.name;
    EXPECT_EQ(ToHex(w64), c.u64) << c.name;
    EXPECT_EQ(GetU16(w16, c.order), 0x1122) << c.name;
    EXPECT_EQ(GetU32(w32, c.order), 0x11223344u) << c.name;
    EXPECT_EQ(GetU64(w64, c.order), 0x1122334455667788u) << c.name;
  }
}

TEST(ModbusWords, FloatsTravelAsTheirBits) {
  const WordOrder bigEndian = {true, false, false};
  const WordOrder defaults;
  std::array<std::uint8_t, 4> w32{};
  PutFloat(1.0f, bigEndian, w32);
  EXPECT_EQ(ToHex(w32), "3F 80 00 00");
  PutFloat(1.0f, defaults, w32);
  EXPECT_EQ(ToHex(w32), "00 00 3F 80");
  EXPECT_EQ(GetFloat(w32, defaults), 1.0f);

  std::array<std::uint8_t, 8> w64{};
  PutDouble(-2.5, bigEndian, w64);
  EXPECT_EQ(ToHex(w64), "C0 04 00 00 00 00 00 00");
  EXPECT_EQ(GetDouble(w64, bigEndian), -2.5);
}

TEST(ModbusWords, ValuesThatAreNotNormalReadAsZero) {
  using F = std::numeric_limits<float>;
  using D = std::numeric_limits<double>;
  const float floats[] = {F::infinity(), -F::infinity(), F::quiet_NaN(), F::denorm_min(), -0.0f};
  for (const float f : floats) {
    EXPECT_EQ(ZeroIfNotNormal(f), 0.0f) << f;
    EXPECT_FALSE(std::signbit(ZeroIfNotNormal(f))) << f;
  }
  const double doubles[] = {D::infinity(), D::quiet_NaN(), D::denorm_min()};
  for (const double d : doubles) EXPECT_EQ(ZeroIfNotNormal(d), 0.0) << d;
  EXPECT_EQ(ZeroIfNotNormal(1.5f), 1.5f);
  EXPECT_EQ(ZeroIfNotNormal(F::min()), F::min());
  EXPECT_EQ(ZeroIfNotNormal(-1e300), -1e300);
}

TEST(ModbusWords, RegisterBitMasks) {
  EXPECT_EQ(RegisterBitMask(0, false), 0x0001);
  EXPECT_EQ(RegisterBitMask(15, false), 0x8000);
  EXPECT_EQ(RegisterBitMask(0, true), 0x8000);
  EXPECT_EQ(RegisterBitMask(15, true), 0x0001);
  EXPECT_EQ(RegisterBitMask(3, true), 0x1000);
}

}  // namespace
}  // namespace nx::modbus
