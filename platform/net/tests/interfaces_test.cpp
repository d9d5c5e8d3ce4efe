/*
 * Checks the interface list and the lookup by index against the loopback interface of the running
 * system, then looks up indexes that should not exist.
 */
#include "platform/net/interfaces.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace nx::net {
namespace {

TEST(Interfaces, ListsTheLoopbackAddressWithItsMaskAndFlags) {
  const auto interfaces = ListIPv4Interfaces();
  const auto loopback = std::find_if(interfaces.begin(), interfaces.end(),
                                     [](const IPv4Interface& i) { return i.address == htonl(INADDR_LOOPBACK); });
  ASSERT_NE(loopback, interfaces.end()) << "no interface holds 127.0.0.1";
  // Address and mask are in network byte order, so the expected values go through htonl:
  // 0xFF000000 is 255.0.0.0.
  EXPECT_EQ(loopback->mask, htonl(0xFF000000u));
  EXPECT_EQ(loopback->broadcast, 0u) << "loopback has no broadcast address";
  EXPECT_TRUE(loopback->flags.loopback);
  EXPECT_TRUE(loopback->flags.up);
  EXPECT_NE(loopback->index, 0u);
  EXPECT_FALSE(loopback->name.empty());

  LinkInterface found;
  ASSERT_TRUE(FindInterface(loopback->index, found));
  EXPECT_EQ(found.name, loopback->name);
  EXPECT_EQ(found.index, loopback->index);
  EXPECT_TRUE(found.flags.loopback);
}

TEST(Interfaces, UnknownIndexesAreNotFound) {
  LinkInterface found;
  // A marker value: a failed lookup must leave the caller's structure as it was.
  found.name = "untouched";
  EXPECT_FALSE(FindInterface(0, found));
  EXPECT_FALSE(FindInterface(0x7FFFFFF0u, found));
  EXPECT_EQ(found.name, "untouched");
}

}  // namespace
}  // namespace nx::net
