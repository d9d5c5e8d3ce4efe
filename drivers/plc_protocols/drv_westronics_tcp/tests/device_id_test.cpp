#include "drivers/plc_protocols/drv_westronics_tcp/device_id.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf.h"

namespace nx::westronics_tcp {
namespace {

TEST(WestronicsDeviceId, IdsAreCheckedAndWrittenInTheirNormalForm) {
  struct Case {
    const char16_t* text;
    const char16_t* normal;  // null: refused
  };
  const Case cases[] = {
      {u"192.168.0.10.1", u"192.168.0.10.1"},
      {u"192.168.000.010.001", u"192.168.0.10.1"},
      {u"  10.0.0.5.1  ", u"10.0.0.5.1"},
      {u"127.0.0.1.0", u"127.0.0.1.0"},
      {u"10.0.0.1.249", u"10.0.0.1.249"},
      {u"255.255.255.255.1", nullptr},
      {u"0.0.0.0.1", nullptr},
      {u"10.0.0.1.250", nullptr},
      {u"127.0.0.1.3", nullptr},
      {u"10.0.0.1", nullptr},
      {u"1234.0.0.1.1", nullptr},
      {u"10.0.0.256.1", nullptr},
      {u"10.0.0.1.1.", nullptr},
      {u"10.0.0.1.1 x", nullptr},
      {u"10.0.0 .1.1", nullptr},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.text));
    const std::optional<DeviceTarget> target = ParseDeviceId(c.text);
    ASSERT_EQ(target.has_value(), c.normal != nullptr);
    if (target) {
      EXPECT_EQ(FormatDeviceId(*target), c.normal);
    }
  }
  const std::optional<DeviceTarget> target = ParseDeviceId(u"10.0.0.5.1");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->address, 0x0A000005u);
  EXPECT_EQ(target->unit, 1);
}

}  // namespace
}  // namespace nx::westronics_tcp
