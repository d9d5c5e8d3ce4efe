/*
 * Checks that ParseGeDeviceId and GeDeviceIdText together bring a device's address text to one
 * normal form, and that text which is no usable address is refused.
 */
#include "drivers/ge/drv_ge_srtp/device_id.h"

#include <gtest/gtest.h>

namespace nx::ge::srtp {
namespace {

TEST(GeDeviceId, AddressesWithTheHeaderDataFlag) {
  struct Case {
    const char16_t* text;
    const char16_t* normal;  // null: refused
  };
  // Blanks and leading zeros drop out and a small a becomes A, but a flag anywhere except in front
  // refuses the text.
  for (const Case& c :
       {Case{u"a10.0.0.1", u"A10.0.0.1"}, Case{u"10.0.0.1", u"10.0.0.1"}, Case{u"  A192. 168. 0. 7  ", u"A192.168.0.7"},
        Case{u"010.000.000.001", u"10.0.0.1"}, Case{u"10.0.0.256", nullptr}, Case{u"10.0.0", nullptr},
        Case{u"1A0.0.0.1", nullptr}, Case{u"0.0.0.0", nullptr}, Case{u"255.255.255.255", nullptr},
        Case{u"B10.0.0.1", nullptr}, Case{u"10.0.0.1x", nullptr}, Case{u"1000.0.0.1", nullptr}, Case{u"", nullptr}}) {
    const auto id = ParseGeDeviceId(c.text);
    const std::u16string text(c.text);
    if (c.normal == nullptr) {
      EXPECT_FALSE(id) << std::string(text.begin(), text.end());
      continue;
    }
    ASSERT_TRUE(id) << std::string(text.begin(), text.end());
    EXPECT_EQ(GeDeviceIdText(*id), c.normal);
  }
}

}  // namespace
}  // namespace nx::ge::srtp
