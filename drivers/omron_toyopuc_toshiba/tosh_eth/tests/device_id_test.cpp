// The device IDs: dotted addresses of one to three digits an octet, blanks where the rules allow
// them, octets above 255 and the two addresses no device has refused.
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_id.h"

#include <gtest/gtest.h>

#include "drivers/kit/text/device_id.h"
#include "platform/text/utf.h"

namespace nx::toshiba::eth {
namespace {

TEST(ToshibaDeviceId, DottedAddressesAndTheirNormalForm) {
  struct {
    const char16_t* id;
    const char* normal;  // null: invalid
  } kCases[] = {
      {u"192.168.001.010", "192.168.1.10"},
      {u"  10. 0. 0. 1  ", "10.0.0.1"},
      {u"192.168.1", nullptr},
      {u"192.168.1.1000", nullptr},
      {u"192.168.1.256", nullptr},
      {u"255.255.255.255", nullptr},
      {u"0.0.0.0", nullptr},
      {u"192.168.1.1x", nullptr},
      {u"192 .168.1.1", nullptr},
      {u"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.id));
    const auto address = DeviceAddressOf(c.id);
    ASSERT_EQ(address.has_value(), c.normal != nullptr);
    if (address) {
      EXPECT_EQ(text::Utf16ToUtf8(kit::FormatIpv4(*address)), c.normal);
    }
  }
}

}  // namespace
}  // namespace nx::toshiba::eth
