#include "drivers/protocols/modbus/ascii_framing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "drivers/protocols/modbus/tests/modbus_test_support.h"

namespace nx::modbus {
namespace {

using testing::AsBytes;
using testing::Bytes;
using testing::Hex;
using testing::ToHex;

TEST(ModbusAsciiFraming, LrcIsTheNegatedSum) {
  EXPECT_EQ(Lrc(Hex("01 03 00 00 00 02")), 0xFA);
  EXPECT_EQ(Lrc(Hex("FF 01")), 0x00);
  EXPECT_EQ(Lrc({}), 0x00);
}

TEST(ModbusAsciiFraming, WrapsAndWritesTheText) {
  std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
  const std::size_t length = kAsciiFraming.wrap({.unit = 1}, Hex("03 00 00 00 02"), binary);
  std::array<std::uint8_t, kAsciiMaxTextLength> text{};
  const std::size_t textLength = ToAsciiText({binary.data(), length}, text);
  EXPECT_EQ(std::string(text.begin(), text.begin() + textLength), ":010300000002FA\r\n");
}

TEST(ModbusAsciiFraming, TextRoundTrip) {
  const Bytes binary = Hex("11 03 06 AE 41 56 52 43 40 CC");
  std::array<std::uint8_t, kAsciiMaxTextLength> text{};
  const std::size_t textLength = ToAsciiText(binary, text);
  std::array<std::uint8_t, kAsciiMaxBinaryLength> back{};
  std::size_t length = 0;
  ASSERT_EQ(FromAsciiText({text.data(), textLength}, back, length), Cause::Ok);
  EXPECT_EQ(ToHex({back.data(), length}), ToHex(binary));
}

TEST(ModbusAsciiFraming, FromTextNamesTheCause) {
  struct Case {
    const char* name;
    std::string text;
    Cause want;
  };
  const std::string tooMany = ":" + std::string(2 * (kAsciiMaxBinaryLength + 1), '0') + "\r\n";
  const Case kCases[] = {
      {"good", ":010300000002FA\r\n", Cause::Ok},
      {"no colon", "010300000002FA\r\n", Cause::BadText},
      {"no CR LF", ":010300000002FA", Cause::BadText},
      {"LF only", ":010300000002FA\n", Cause::BadText},
      {"odd digit count", ":010300000002F\r\n", Cause::BadText},
      {"lower-case digits", ":010300000002fa\r\n", Cause::BadText},
      {"not a digit", ":0103000000G2FA\r\n", Cause::BadText},
      {"longer than any frame", tooMany, Cause::TooLong},
  };
  for (const auto& c : kCases) {
    std::array<std::uint8_t, kAsciiMaxBinaryLength> binary{};
    std::size_t length = 0;
    EXPECT_EQ(FromAsciiText(AsBytes(c.text), binary, length), c.want) << c.name;
  }
}

TEST(ModbusAsciiFraming, CheckVerifiesTheLrc) {
  AduHeader header;
  std::span<const std::uint8_t> pdu;
  const Bytes good = Hex("01 03 00 00 00 02 FA");
  ASSERT_EQ(kAsciiFraming.check(good, header, pdu), Cause::Ok);
  EXPECT_EQ(header.unit, 1);
  EXPECT_EQ(ToHex(pdu), "03 00 00 00 02");
  EXPECT_EQ(kAsciiFraming.check(Hex("01 03 00 00 00 02 FB"), header, pdu), Cause::BadLrc);
  EXPECT_EQ(kAsciiFraming.check(Hex("01 FF"), header, pdu), Cause::Short);
}

}  // namespace
}  // namespace nx::modbus
