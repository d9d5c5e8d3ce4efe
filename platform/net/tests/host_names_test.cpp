/*
 * Checks host name lookup against the running system: a dotted address, localhost, names that must
 * be refused, and the machine's own name. A result of 0 means success.
 */
#include "platform/net/host_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/net/socket_errors.h"

namespace nx::net {
namespace {

using namespace std::string_view_literals;

TEST(ResolveIPv4, ReadsDottedAddressesInHostOrder) {
  std::vector<std::uint32_t> addresses;
  ASSERT_EQ(ResolveIPv4("10.1.2.3", addresses), 0);
  EXPECT_EQ(addresses, std::vector<std::uint32_t>{0x0A010203u});
}

TEST(ResolveIPv4, FindsLocalhostOnceByName) {
  std::vector<std::uint32_t> addresses;
  ASSERT_EQ(ResolveIPv4("localhost", addresses), 0);
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 0x7F000001u), 1);
}

TEST(ResolveIPv4, RefusesNamesThatCannotNameAHost) {
  // Starts non-empty, so the check below shows that a refused name clears the list.
  std::vector<std::uint32_t> addresses{1};
  // The sv literal keeps the embedded null character; a C string would end at "localhost" and
  // resolve.
  EXPECT_EQ(ResolveIPv4("localhost\0.example"sv, addresses), WSAHOST_NOT_FOUND);
  EXPECT_TRUE(addresses.empty());
  EXPECT_NE(ResolveIPv4("", addresses), 0);
  EXPECT_TRUE(addresses.empty());
}

TEST(LocalHostName, IsNotEmpty) {
  std::string name;
  ASSERT_EQ(LocalHostName(name), 0);
  EXPECT_FALSE(name.empty());
}

}  // namespace
}  // namespace nx::net
