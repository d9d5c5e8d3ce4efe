// The network adapter list: entries named after interface and address, found by name or by
// their bracketed address.
#include "server/runtime/app/network_adapters.h"

#include <gtest/gtest.h>

namespace nx::app {
namespace {

const AdapterTexts kTexts{CString(u"Default"), CString(u"%s [%s]"), CString(u"[%s]")};

// Network order: the dotted text's first number is the lowest byte.
constexpr DWORD Address(BYTE a, BYTE b, BYTE c, BYTE d) { return a | b << 8 | c << 16 | static_cast<DWORD>(d) << 24; }

std::vector<CNetworkAdapterEntry> Entries() {
  std::vector<net::IPv4Interface> interfaces(4);
  interfaces[0].name = "lo";
  interfaces[0].address = Address(127, 0, 0, 1);
  interfaces[1].name = "eth0";
  interfaces[1].address = Address(192, 168, 1, 20);
  interfaces[2].name = "a-very-long-interface-desc";  // 26 characters
  interfaces[2].address = Address(10, 0, 0, 5);
  interfaces[3].address = Address(172, 16, 0, 9);
  return MakeAdapterEntries(interfaces, kTexts);
}

TEST(NetworkAdaptersTest, TheListNamesEachAddressAfterItsInterface) {
  const std::vector<CNetworkAdapterEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 4u) << "the loopback address is left out";
  EXPECT_EQ(entries[0].name, CString(u"Default"));
  EXPECT_EQ(entries[0].address, static_cast<DWORD>(-1));
  EXPECT_EQ(entries[1].name, CString(u"eth0 [192.168.1.20]"));
  EXPECT_EQ(entries[2].name, CString(u"a-very-long-inter... [10.0.0.5]"));
  EXPECT_EQ(entries[3].name, CString(u"[172.16.0.9]"));
  EXPECT_TRUE(MakeAdapterEntries({}, kTexts).empty()) << "no interfaces known: no list";
}

TEST(NetworkAdaptersTest, AdaptersAreFoundByNameOrByTheirBracketedAddress) {
  const std::vector<CNetworkAdapterEntry> entries = Entries();
  struct Case {
    const char16_t* name;
    DWORD address;
    const char16_t* corrected;
  };
  const Case cases[] = {
      {u"ETH0 [192.168.1.20]", Address(192, 168, 1, 20), u"ETH0 [192.168.1.20]"},
      {u"old card [192.168.1.20]", Address(192, 168, 1, 20), u"eth0 [192.168.1.20]"},
      {u"Default", static_cast<DWORD>(-1), u"Default"},
      {u"eth1", static_cast<DWORD>(-1), u"eth1"},
      {u"gone [10.9.9.9]", static_cast<DWORD>(-1), u"gone [10.9.9.9]"},
  };
  for (const Case& c : cases) {
    CString name(c.name);
    EXPECT_EQ(FindNetworkAdapter(entries, name), c.address);
    EXPECT_EQ(name, CString(c.corrected));
  }
}

}  // namespace
}  // namespace nx::app
