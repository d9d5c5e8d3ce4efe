// The channel table of the driver's channel objects: the lowest free slot, the limit, and
// hooks for slots out of range or empty that do nothing.
#include "drivers/vallib_3/channel_table.h"

#include <gtest/gtest.h>

#include "drivers/snmp/drv_snmp/channel.h"

namespace nx::snmp {
namespace {

TEST(SnmpChannelTable, TheLowestFreeSlotIsTakenUpToTheLimit) {
  CDriverChannelTable<CSnmpChannel> table;
  for (int slot = 0; slot < 100; ++slot) EXPECT_EQ(table.Create(nullptr, nullptr), slot);
  EXPECT_EQ(table.Create(nullptr, nullptr), -1);
  table.Delete(37);
  table.Delete(64);
  EXPECT_EQ(table.Create(nullptr, nullptr), 37);
  EXPECT_EQ(table.Create(nullptr, nullptr), 64);
  EXPECT_EQ(table.Create(nullptr, nullptr), -1);

  table.Delete(5);
  int visited = 0;
  for (const int slot : {100, -1, 5}) {
    table.Tick(slot, 10);
    table.DecodeTagValue(slot, nullptr);
    table.AutoGenerateTagDatabase(slot, nullptr);
    table.With(slot, [&](CSnmpChannel&) { ++visited; });
    table.Delete(slot);
  }
  EXPECT_EQ(visited, 0);
  EXPECT_EQ(table.Create(nullptr, nullptr), 5);
}

}  // namespace
}  // namespace nx::snmp
