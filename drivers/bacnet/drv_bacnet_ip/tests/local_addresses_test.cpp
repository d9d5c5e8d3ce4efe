/*
 * Checks, on hand-made interface rows, which adapter is chosen and what broadcast address its mask
 * gives.
 */
#include "drivers/bacnet/drv_bacnet_ip/local_addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace nx::bacnet {
namespace {

net::IPv4Interface Row(std::uint32_t address, std::uint32_t mask, bool loopback = false) {
  net::IPv4Interface row;
  // Rows hold network byte order, while the expected results are in host order.
  row.address = htonl(address);
  row.mask = htonl(mask);
  row.flags = {.loopback = loopback, .up = true, .running = true};
  return row;
}

TEST(BacnetLocalAddresses, TheAdaptersRowGivesItsBroadcast) {
  const std::vector<net::IPv4Interface> rows{Row(0x7F000001, 0xFF000000, true), Row(0xC0A80114, 0xFFFFFF00),
                                             Row(0x0A000005, 0xFFFF0000)};
  // The default skips the loopback row and takes the next one.
  EXPECT_EQ(AdapterAddressIn(rows, kDefaultAdapter), 0xC0A80114U);
  // The host bits are all set: 0xC0A80114 with mask 0xFFFFFF00 gives 0xC0A801FF.
  EXPECT_EQ(BroadcastAddressIn(rows, kDefaultAdapter), 0xC0A801FFU);
  EXPECT_EQ(BroadcastAddressIn(rows, 0x0A000005), 0x0A00FFFFU);
  EXPECT_EQ(BroadcastAddressIn(rows, 0x0A000006), std::nullopt);  // no such adapter
  EXPECT_EQ(AdapterAddressIn({rows[0]}, kDefaultAdapter), std::nullopt);
}

}  // namespace
}  // namespace nx::bacnet
