// The machine's own address list, in a private network namespace with an adapter of
// 192.168.1.20/24.
#include <gtest/gtest.h>

#include "drivers/bacnet/drv_bacnet_ip/local_addresses.h"
#include "tests/peers/net_namespace.h"

namespace nx::bacnet {
namespace {

TEST(BacnetLocalAddressesInNamespace, TheAdaptersSubnetGivesTheBroadcast) {
  std::string reason;
  if (!modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << reason;
  ASSERT_TRUE(modbus_tcp::test::AddVethPair("bn0", "192.168.1.20/24", reason)) << reason;
  EXPECT_EQ(AdapterAddress(kDefaultAdapter), 0xC0A80114U);
  EXPECT_EQ(BroadcastAddress(kDefaultAdapter), 0xC0A801FFU);
  EXPECT_EQ(BroadcastAddress(0xC0A80114), 0xC0A801FFU);
  EXPECT_EQ(BroadcastAddress(0xC0A80115), std::nullopt);
}

}  // namespace
}  // namespace nx::bacnet
