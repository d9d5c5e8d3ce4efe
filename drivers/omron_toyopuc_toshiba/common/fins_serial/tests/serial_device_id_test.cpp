// The FINS serial device ID: unit.network.node, the limits of each part and the blanks allowed.
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_device_id.h"

#include <gtest/gtest.h>

namespace nx::omron {
namespace {

TEST(FinsSerialDeviceId, ChecksEachPartAndWritesTheNormalForm) {
  struct Case {
    const char16_t* id;
    const char16_t* normal;  // null: invalid
  };
  // The limits come in pairs: unit 31 passes and 32 fails, network 127 and 128, node 254 and 255.
  // "0.0.0001" fails on its four digits, not its value, while "007" shows leading zeros accepted
  // and dropped.
  const Case cases[] = {
      {u"0.0.0", u"0.0.0"},    {u" 31 . 127 . 254 ", u"31.127.254"},
      {u"007.01.2", u"7.1.2"}, {u"32.0.0", nullptr},
      {u"0.128.0", nullptr},   {u"0.0.255", nullptr},
      {u"0.0.256", nullptr},   {u"0.0", nullptr},
      {u"0.0.0.0", nullptr},   {u"0.0.0001", nullptr},
      {u"a.0.0", nullptr},     {u"", nullptr},
      {u"0..0", nullptr},
  };
  for (const Case& c : cases) {
    const auto route = FinsSerialIdOf(c.id);
    const std::u16string id(c.id);
    if (c.normal == nullptr) {
      EXPECT_FALSE(route) << std::string(id.begin(), id.end());
      continue;
    }
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(route) << std::string(id.begin(), id.end());
    EXPECT_EQ(FormatFinsSerialId(*route), c.normal);
  }
}

}  // namespace
}  // namespace nx::omron
