// The defaults of new configuration records and the table format rules of a log group.
#include "plugins/tablogger/config/config_records.h"

#include <gtest/gtest.h>

namespace nx::tablogger {
namespace {

// Pins the values a new log group starts with, when its data map counts as narrow or complete, and
// what CopyFrom transfers. No file or data source is involved; the records are built in memory and
// changed directly.
TEST(ConfigRecords, NewGroupIsNarrowWithOneAlwaysActiveTrigger) {
  const CConfigLogGroup group;
  EXPECT_TRUE(group.IsNarrow());
  EXPECT_FALSE(group.IsDataMapComplete());
  EXPECT_TRUE(group.EnabledAtRuntime);
  EXPECT_EQ(group.UpdateRateMS, 100);
  EXPECT_EQ(group.ConnectTimeoutS, 5);
  EXPECT_TRUE(group.LocalTimestamps);
  EXPECT_TRUE(group.AutoGenPrimaryKey);
  ASSERT_EQ(group.Triggers.size(), 1u);
  const CConfigTrigger& trigger = group.Triggers.front();
  EXPECT_EQ(trigger.Name, CString(u"Untitled"));
  EXPECT_TRUE(trigger.AlwaysActive);
  EXPECT_TRUE(trigger.LogOnEvent);
  EXPECT_EQ(trigger.LogOnIntervalMS, -1);
}

TEST(ConfigRecords, TableFormatAndDataMapCompleteness) {
  CConfigLogGroup group;
  // A new group has one alias without the headers it needs; naming a single column, here quality,
  // is enough to complete it.
  group.TableAliases.begin()->second.Quality.ColumnHeader = u"_QUALITY";
  EXPECT_TRUE(group.IsDataMapComplete());

  group.TableAliases.clear();
  // Without aliases the group is neither narrow nor complete.
  EXPECT_FALSE(group.IsNarrow());
  EXPECT_FALSE(group.IsDataMapComplete());
  group.TableAliases[u"a"].Value.ColumnHeader = u"a_VALUE";
  EXPECT_FALSE(group.IsNarrow());
  EXPECT_TRUE(group.IsDataMapComplete());
  // The subscript inserts an alias with no column headers, and one such alias makes the whole map
  // incomplete even though a is filled.
  group.TableAliases[u"b"];
  EXPECT_FALSE(group.IsDataMapComplete());
}

TEST(ConfigRecords, CopyKeepsTheOwnerAndCopiesDeeply) {
  CConfigLogGroup source;
  source.Name = u"s";
  source.Items.emplace_back().ItemID = u"i";
  int owner = 0;
  CConfigLogGroup target;
  // Owner belongs to the target, so a copy must leave it as it is.
  target.Owner = &owner;
  target.Items.emplace_back().ItemID = u"old";
  target.CopyFrom(source);
  EXPECT_EQ(target.Owner, &owner);
  EXPECT_EQ(target.Items, source.Items);
  // Changing the source afterwards shows that the target holds its own items.
  source.Items.front().ItemID = u"changed";
  EXPECT_EQ(target.Items.front().ItemID, CString(u"i"));
}

}  // namespace
}  // namespace nx::tablogger
