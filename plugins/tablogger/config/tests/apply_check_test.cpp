// The apply check's limits per data source kind.
#include "plugins/tablogger/config/apply_check.h"

#include <gtest/gtest.h>

#include "plugins/tablogger/config/data_map.h"

namespace nx::tablogger {
namespace {

// The IDs item0, item1 and so on are distinct, so the wide format gets one alias per item. The map
// is always generated for MySQL, whichever kind the test later checks against.
CConfigLogGroup GroupOf(int items, TableFormat format) {
  CConfigLogGroup group;
  for (int i = 0; i < items; ++i) {
    CString id;
    id.Format(u"item%d", i);
    group.Items.emplace_back().ItemID = id;
  }
  SetTableFormat(group, format, DBMS_MYSQL);
  return group;
}

TEST(ApplyCheck, MySqlWideItemLimit) {
  CString text;
  // 301 items is the first count over the limit. Each following case changes one condition, the
  // count, the format or the kind, and must pass.
  EXPECT_EQ(ApplyCheck(GroupOf(301, TableFormat::Wide), DBMS_MYSQL, text), kMsgMySqlWideItemLimit);
  EXPECT_NE(text.Find(u"limited to 300 items.\nThe Tablogger runtime"), -1);
  EXPECT_EQ(ApplyCheck(GroupOf(300, TableFormat::Wide), DBMS_MYSQL, text), 1u);
  EXPECT_EQ(ApplyCheck(GroupOf(301, TableFormat::Narrow), DBMS_MYSQL, text), 1u);
  EXPECT_EQ(ApplyCheck(GroupOf(301, TableFormat::Wide), DBMS_POSTGRESQL, text), 1u);
}

// Puts the limit between 30 and 31 characters by changing the header of a single quality column.
// The whole message is compared, so it must name the offending header and end with a full stop.
TEST(ApplyCheck, OracleColumnNameLength) {
  CConfigLogGroup group = GroupOf(1, TableFormat::Wide);
  const CString longName(u'c', 31);
  group.TableAliases.begin()->second.Quality.ColumnHeader = longName;
  CString text;
  EXPECT_EQ(ApplyCheck(group, DBMS_ORACLE, text), kMsgOracleColumnNameLength);
  EXPECT_EQ(text, CString(u"Oracle column names must be 30 characters or less. Validation failed for column header ") +
                      longName + u".");
  group.TableAliases.begin()->second.Quality.ColumnHeader = CString(u'c', 30);
  EXPECT_EQ(ApplyCheck(group, DBMS_ORACLE, text), 1u);
}

}  // namespace
}  // namespace nx::tablogger
