#include "drivers/mitsubishi/mel_cnc_eth/models.h"

#include <gtest/gtest.h>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

TEST(CncModels, DeviceIds) {
  struct Case {
    const char16_t* id;
    const char16_t* canonical;  // nullptr: refused
  } cases[] = {
      {u"10. 0. 0. 1", u"10.0.0.1"}, {u" 192.168.1.10  ", u"192.168.1.10"},
      {u"192.168.1.300", nullptr},   {u"0.0.0.0", nullptr},
      {u"255.255.255.255", nullptr}, {u"10 .0.0.1", nullptr},
      {u"10.0.0", nullptr},          {u"10.0.0.1:5", nullptr},
      {u"1000.0.0.1", nullptr},      {u"cnc", nullptr},
  };
  for (const Case& c : cases) {
    const auto address = CheckDeviceId(c.id);
    ASSERT_EQ(address.has_value(), c.canonical != nullptr);
    if (address) {
      EXPECT_EQ(kit::FormatIpv4(*address), c.canonical);
    }
  }
}

TEST(CncModels, OneModel) {
  EXPECT_EQ(ModelIndexOf(u"c64"), 0);
  EXPECT_EQ(ModelIndexOf(u"C65"), -1);
  CModelInfo info;
  ASSERT_TRUE(FillModelInfo(0, info));
  EXPECT_FALSE(FillModelInfo(1, info));
}

}  // namespace
}  // namespace nx::mitsubishi::mel_cnc_eth
