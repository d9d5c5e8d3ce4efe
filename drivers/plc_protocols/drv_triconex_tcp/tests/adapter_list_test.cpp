// The adapter list from the system's interfaces, and a channel's stored adapters checked
// against it.
#include "drivers/plc_protocols/drv_triconex_tcp/adapter_list.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace nx::triconex {
namespace {

net::IPv4Interface Row(const char* name, const char* address) {
  net::IPv4Interface row;
  row.name = name;
  row.address = inet_addr(address);
  return row;
}

std::vector<int> Ids(const std::vector<AdapterMessage>& log) {
  std::vector<int> ids;
  for (const AdapterMessage& message : log) ids.push_back(message.id);
  return ids;
}

TEST(TriconexAdapterList, DefaultFirstThenTheAddressesNamedAfterTheirInterface) {
  const std::vector<AdapterEntry> list =
      BuildAdapterList({Row("lo", "127.0.0.1"), Row("eth0", "10.0.0.5"), Row("a-very-long-interface-name", "10.1.0.7"),
                        Row("down", "0.0.0.0")});
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].name, u"Default");
  EXPECT_FALSE(list[0].address);
  EXPECT_EQ(list[1].name, u"eth0 [10.0.0.5]");
  EXPECT_EQ(list[1].address, 0x0A000005u);
  EXPECT_EQ(list[2].name, u"a-very-long-inter... [10.1.0.7]");
  EXPECT_FALSE(list[3].address);
  EXPECT_EQ(ValidAdapters(list).size(), 2u);
}

TEST(TriconexAdapterList, StoredChoicesAreCheckedAgainstTheAdaptersPresent) {
  const auto one = BuildAdapterList({Row("eth0", "10.0.0.5")});
  const auto two = BuildAdapterList({Row("eth0", "10.0.0.5"), Row("eth1", "10.1.0.5")});
  const auto none = BuildAdapterList({});
  struct Case {
    std::vector<AdapterEntry> list;
    ChannelAdapters stored;
    std::vector<int> logged;
    ChannelAdapters after;
  };
  const Case cases[] = {
      {one, {true, u"eth0 [10.0.0.5]", u"x"}, {2515}, {false, u"eth0 [10.0.0.5]", u"x"}},
      {one, {false, u"Default", u"Default"}, {2516}, {false, u"eth0 [10.0.0.5]", u"Default"}},
      {none, {false, u"Default", u"Default"}, {2518}, {false, u"Default", u"Default"}},
      {two, {true, u"eth1 [10.1.0.5]", u"gone"}, {2517}, {true, u"eth1 [10.1.0.5]", u"eth1 [10.1.0.5]"}},
      {two, {true, u"eth0 [10.0.0.5]", u"eth1 [10.1.0.5]"}, {}, {true, u"eth0 [10.0.0.5]", u"eth1 [10.1.0.5]"}},
  };
  for (const Case& test : cases) {
    ChannelAdapters stored = test.stored;
    std::vector<AdapterMessage> log;
    const bool changed = CheckStoredAdapters(stored, test.list, u"Channel1", log);
    EXPECT_EQ(Ids(log), test.logged);
    EXPECT_EQ(changed, stored.redundancy != test.stored.redundancy || stored.primary != test.stored.primary ||
                           stored.secondary != test.stored.secondary);
    EXPECT_EQ(stored.redundancy, test.after.redundancy);
    EXPECT_EQ(stored.primary, test.after.primary);
    EXPECT_EQ(stored.secondary, test.after.secondary);
  }
}

}  // namespace
}  // namespace nx::triconex
