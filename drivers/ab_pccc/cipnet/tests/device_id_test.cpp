// Device IDs: the check and its normal form by model, and the route built from a stored ID.
#include "drivers/ab_pccc/cipnet/settings/device_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "platform/text/utf.h"

namespace nx::cipnet {
namespace {

// Makes the UTF-16 IDs printable in failure messages.
std::string Narrow(std::u16string_view text) { return nx::text::Utf16ToUtf8(text); }

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values, std::string_view text = {},
                                std::initializer_list<int> after = {}) {
  std::vector<std::uint8_t> bytes;
  for (const int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  for (const char c : text) bytes.push_back(static_cast<std::uint8_t>(c));
  for (const int v : after) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

TEST(CipnetDeviceId, CheckAndNormalFormByModel) {
  struct Case {
    std::u16string_view id;
    int model;
    std::optional<std::u16string_view> normal;  // nothing: refused
    bool eniLogixPort = false;
  };
  const Case cases[] = {
      {u"192.168.1.10,1,0", kControlLogix, u"192.168.1.10,1,0"},
      {u"192.168.1.10 , 1 , 0", kControlLogix, u"192.168.1.10,1,0"},
      {u"192.168.1.10:3", kControlLogix, u"192.168.1.10,1,3"},
      {u"192.168.001.010,00001,007", kSoftLogix, u"192.168.1.10,1,7"},
      {u"192.168.1.10,1,256", kControlLogix, std::nullopt},
      {u"192.168.1.300,1,0", kControlLogix, std::nullopt},
      {u"0.0.0.0,1,0", kControlLogix, std::nullopt},
      {u"255.255.255.255,1,0", kControlLogix, std::nullopt},
      {u"192.168.1.10,65536,0", kControlLogix, std::nullopt},
      {u"192.168.1.10", kControlLogix, std::nullopt},
      {u"192.168.1.10", kEniSlcFixed, u"192.168.1.10"},
      {u"192.168.1.10", kMicroLogix1400, u"192.168.1.10"},
      {u"192.168.1.10,1,0", kMicroLogix1400, std::nullopt},
      {u"192.168.1.10", kEniCompactLogix, u"192.168.1.10"},
      {u"192.168.1.10,1,0", kEniCompactLogix, std::nullopt},
      {u"192.168.1.10,1,0", kEniCompactLogix, u"192.168.1.10,1,0", true},
      {u"192.168.1.10,1,2.A.7", kDhPlusPlc5, u"192.168.1.10,1,2.A.7"},
      {u"192.168.1.10,1,2 . B . 07", kDhPlusSlc504, u"192.168.1.10,1,2.B.7"},
      {u"192.168.1.10,1,2.A.7", kControlLogix, std::nullopt},
      {u"192.168.1.10,1,2", kDhPlusPlc5, std::nullopt},
      {u"192.168.1.10,1,2", kControlNetPlc5C, std::nullopt},
      {u"192.168.1.10,1,2.a.7", kDhPlusPlc5, std::nullopt},
      {u"192.168.1.10,1,2.A.123", kDhPlusPlc5, std::nullopt},
      {u"192.168.1.10,1,3.B.12", kControlNetPlc5C, u"192.168.1.10,1,3.B.12"},
      {u"10.0.0.5,1,[4,2,10.1.1.2,1],0", kControlLogix, u"10.0.0.5,1,[4,2,10.1.1.2,1],0"},
      {u"10.0.0.5:[ 4 , 2 ],0", kControlLogix, u"10.0.0.5,1,[4,2],0"},
      {u"10.0.0.5,1,[4,2,0.0.0.0,1],0", kControlLogix, std::nullopt},
      {u"10.0.0.5,1,[4,2,10.1.1.2,1],1.A.3", kDhPlusPlc5, u"10.0.0.5,1,[4,2,10.1.1.2,1],1.A.3"},
      {u"10.0.0.5,1,0,", kControlLogix, std::nullopt},
      {u"10.0.0.5,1,0", -1, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto normal = CheckDeviceId(c.id, c.model, c.eniLogixPort);
    // ASSERT ends the test when only one side has a value, so the dereference of c.normal below is
    // reached only when both are present.
    ASSERT_EQ(normal.has_value(), c.normal.has_value()) << Narrow(c.id) << " model " << c.model;
    if (normal) {
      EXPECT_EQ(*normal, *c.normal) << Narrow(c.id);
    }
  }
}

TEST(CipnetDeviceId, RoutesOfStoredIds) {
  struct Case {
    std::u16string_view id;
    int model;
    std::vector<std::uint8_t> route;
    // Filled for DH+ alone: 2.A.7 gives channel 1 and node 7 beside the route 01 02. ControlNet
    // puts channel and node into the route itself, so 3.B.12 ends in 03 0C and both fields stay
    // zero.
    std::uint8_t channel = 0;
    std::uint8_t node = 0;
  };
  const Case cases[] = {
      {u"192.168.1.10,1,0", kControlLogix, Bytes({0x01, 0x00})},
      {u"192.168.1.10", kEniCompactLogix, Bytes({0x03, 0x01})},
      {u"192.168.1.10", kMicroLogix1400, {}},
      {u"192.168.1.10", kEniSlcModular, {}},
      {u"192.168.1.10,1,2.A.7", kDhPlusPlc5, Bytes({0x01, 0x02}), 1, 7},
      {u"192.168.1.10,1,3.B.12", kControlNetPlc5C, Bytes({0x01, 0x03, 0x03, 0x0C})},
      {u"10.0.0.5,1,[4,2,10.1.1.2,1],0", kControlLogix, Bytes({0x01, 0x04, 0x12, 0x08}, "10.1.1.2", {0x01, 0x00})},
      // An odd length of the address text takes a pad byte.
      {u"10.0.0.5,1,[4,2,10.1.1.22,1],0", kControlLogix,
       Bytes({0x01, 0x04, 0x12, 0x09}, "10.1.1.22", {0x00, 0x01, 0x00})},
      // Ports from 15 take the extended form, the port after the segment byte (and the size).
      {u"10.0.0.5,15,3", kControlLogix, Bytes({0x0F, 0x0F, 0x00, 0x03})},
      {u"10.0.0.5,300,[4,14],0", kControlLogix, Bytes({0x0F, 0x2C, 0x01, 0x04, 0x0E, 0x00})},
      {u"10.0.0.5,1,[4,300,10.1.1.2,1],0", kControlLogix,
       Bytes({0x01, 0x04, 0x1F, 0x08, 0x2C, 0x01}, "10.1.1.2", {0x01, 0x00})},
  };
  for (const Case& c : cases) {
    const DeviceRoute route = BuildPortSegment(c.model, c.id);
    EXPECT_TRUE(route.valid) << Narrow(c.id);
    EXPECT_EQ(route.route, c.route) << Narrow(c.id);
    EXPECT_EQ(route.gatewayChannel, c.channel) << Narrow(c.id);
    EXPECT_EQ(route.node, c.node) << Narrow(c.id);
  }
  // The address comes back in host order, with the first octet, 10, in the top byte.
  EXPECT_EQ(BuildPortSegment(kControlLogix, u"10.0.0.5,1,0").address, 0x0A000005u);
  // Unusable IDs are reported through the flag, not by an exception, so valid has to be checked
  // before the route is used.
  EXPECT_FALSE(BuildPortSegment(kControlLogix, u"10.0.0.5,1,999").valid);
  EXPECT_FALSE(BuildPortSegment(kControlLogix, u"not an id").valid);
}

}  // namespace
}  // namespace nx::cipnet
