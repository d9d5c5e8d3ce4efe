// The device IDs of the Ethernet recorders: dotted IPv4 addresses with blanks before and after
// each part and inside the first three, three digits a part at most, no part above 255, and
// neither 0.0.0.0 nor 255.255.255.255.
#include "drivers/yokogawa/common/recorder/device_id.h"

#include <gtest/gtest.h>

#include "platform/text/utf.h"

namespace nx::yokogawa::recorder {
namespace {

TEST(RecorderDeviceId, ChecksAndRewritesDottedAddresses) {
  struct Case {
    std::u16string_view text;
    std::optional<std::u16string_view> normal;
  };
  const Case cases[] = {
      {u"192.168.0.10", u"192.168.0.10"},
      {u" 192. 168.0.10", u"192.168.0.10"},
      {u"010.001.000.001", u"10.1.0.1"},
      {u"\t192 .168 .0 .10 \r\n", u"192.168.0.10"},
      {u"1 92.1 68.0.10", u"192.168.0.10"},
      {u"192.168.0.1 0", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"1.2.3.4.5", std::nullopt},
      {u"1.2.3.4x", std::nullopt},
      {u"1234.1.1.1", std::nullopt},
      {u"1 234.1.1.1", std::nullopt},
      {u"1.2.3.0001", std::nullopt},
      {u"256.1.1.1", std::nullopt},
      {u"1.2.3.256", std::nullopt},
      {u"0.0.0.0", std::nullopt},
      {u"255.255.255.255", std::nullopt},
      {u"", std::nullopt},
      {u"   ", std::nullopt},
      {u"x1.2.3.4", std::nullopt},
      {u"1..2.3", std::nullopt},
      {u"1.2.3.", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto normal = CheckDeviceId(c.text);
    EXPECT_EQ(normal.has_value(), c.normal.has_value()) << text::Utf16ToUtf8(c.text);
    if (normal && c.normal) {
      EXPECT_EQ(*normal, *c.normal) << text::Utf16ToUtf8(c.text);
    }
  }
  EXPECT_EQ(DeviceAddressOf(u"192.168.0.10"), 0xC0A8000Au) << "the first part most significant";
}

}  // namespace
}  // namespace nx::yokogawa::recorder
