#include "drivers/kit/modbus_tcp/ipv4_device_id.h"

#include <gtest/gtest.h>

namespace nx::modbus {
namespace {

TEST(Ipv4DeviceId, ParsesDottedAddressesAndRefusesTheRest) {
  struct Case {
    const char16_t* text;
    std::optional<std::uint32_t> address;
  };
  // Spaces around a group and leading zeros are accepted, but a group has at most three digits:
  // 004 passes and 0004 does not.
  const Case cases[] = {
      {u"192.168.1.20", 0xC0A80114},    {u" 10 . 0.0 .1 ", 0x0A000001},
      {u"001.002.003.004", 0x01020304}, {u"300.1.1.1", std::nullopt},  // no wrap to another host
      {u"1.1.1.256", std::nullopt},     {u"192.168.1", std::nullopt},
      {u"1.2.3.4.5", std::nullopt},     {u"1.2.3.0004", std::nullopt},
      {u"1..3.4", std::nullopt},        {u"1.2.3.4x", std::nullopt},
      {u"a.b.c.d", std::nullopt},       {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIpv4DeviceId(c.text), c.address)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  EXPECT_FALSE(IsDeviceAddress(0));
  EXPECT_FALSE(IsDeviceAddress(0xFFFFFFFF));
  EXPECT_TRUE(IsDeviceAddress(0xC0A80114));
  EXPECT_EQ(FormatIpv4DeviceId(0xC0A80114), u"192.168.1.20");
}

}  // namespace
}  // namespace nx::modbus
