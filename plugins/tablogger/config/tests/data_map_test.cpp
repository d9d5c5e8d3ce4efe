// The default data maps of the narrow and wide table formats per data source kind.
#include "plugins/tablogger/config/data_map.h"

#include <gtest/gtest.h>

#include "common/values/datatype.h"

namespace nx::tablogger {
namespace {

// Builds groups in memory, applies the narrow or wide table format for a database kind, and
// compares the resulting column names and SQL types. The narrow format uses one alias for the
// whole group, the wide format one alias per item, keyed by item ID. The helper asks for a
// generated table unless told otherwise, because the default columns depend on that setting.
CConfigLogGroup GroupWithItems(std::initializer_list<const WCHAR*> ids, int32_t autoGenerate = kCreateTableOnce) {
  CConfigLogGroup group;
  group.AutoGenerateTable = autoGenerate;
  for (const WCHAR* id : ids) {
    CConfigLogItem& item = group.Items.emplace_back();
    item.ItemID = id;
    // Items hold a variant type, so the DATATYPE value has to be converted first.
    item.DataType = DataTypeToVarType(DATATYPE_FLOAT);
  }
  return group;
}

TEST(DataMap, NarrowColumnsPerKind) {
  struct Case {
    E_DBMSKIND kind;
    const WCHAR* name;
    const WCHAR* timestamp;
    int16_t timestampType;
  };
  // Oracle gets names without the leading underscore, and SQL Server gets its own timestamp type.
  const Case cases[] = {{DBMS_POSTGRESQL, u"_NAME", u"_TIMESTAMP", kSqlTimestamp},
                        {DBMS_SQLSERVER, u"_NAME", u"_TIMESTAMP", kSqlDateTime},
                        {DBMS_ORACLE, u"NAME", u"TS", kSqlTimestamp}};
  for (const Case& c : cases) {
    CConfigLogGroup group = GroupWithItems({u"a"});
    SetTableFormat(group, TableFormat::Narrow, c.kind);
    ASSERT_TRUE(group.IsNarrow());
    const CConfigTableAlias& alias = group.TableAliases.begin()->second;
    EXPECT_EQ(alias.Name, (CConfigColumnAlias{c.name, kSqlVarChar, 64, 0}));
    // The item is a float, yet the value column is text, since in the narrow format one column
    // takes the values of all items.
    EXPECT_EQ(alias.Value.SqlDataType, kSqlVarChar);
    EXPECT_EQ(alias.Quality.SqlDataType, kSqlInteger);
    EXPECT_EQ(alias.Timestamp.ColumnHeader, CString(c.timestamp));
    EXPECT_EQ(alias.Timestamp.SqlDataType, c.timestampType);
  }
  // With an existing table no default columns are filled in, so the map stays incomplete until
  // columns are chosen.
  CConfigLogGroup manual = GroupWithItems({u"a"}, kUseExistingTable);
  SetTableFormat(manual, TableFormat::Narrow, DBMS_POSTGRESQL);
  EXPECT_FALSE(manual.IsDataMapComplete());
}

TEST(DataMap, WideColumnsPerKind) {
  CConfigLogGroup group = GroupWithItems({u"Ch.Dev.A", u"Ch.Dev.B", u"Ch.Dev.C"});
  SetTableFormat(group, TableFormat::Wide, DBMS_SQLSERVER);
  ASSERT_EQ(group.TableAliases.size(), 3u);
  for (const auto& [key, alias] : group.TableAliases) {
    EXPECT_EQ(alias.Timestamp.SqlDataType, kSqlDateTime);
    // The wide format needs no name column because the item is already part of the column names.
    EXPECT_TRUE(alias.Name.ColumnHeader.IsEmpty());
    // Wide quality columns are small integers, whereas the narrow format uses integers.
    EXPECT_EQ(alias.Quality.SqlDataType, kSqlSmallInt);
    EXPECT_EQ(alias.Value.SqlDataType, kSqlReal);
  }
  // The dots of the item ID become underscores and the column's suffix is appended.
  EXPECT_EQ(group.TableAliases.at(u"Ch.Dev.A").Value.ColumnHeader, CString(u"Ch_Dev_A_VALUE"));

  // For Oracle the leading underscore is removed, so _x gives x_VALUE and not _x_VALUE. The alias
  // key remains the unchanged item ID.
  CConfigLogGroup oracle = GroupWithItems({u"_x"});
  SetTableFormat(oracle, TableFormat::Wide, DBMS_ORACLE);
  const CConfigTableAlias& alias = oracle.TableAliases.at(u"_x");
  EXPECT_EQ(alias.Value.ColumnHeader, CString(u"x_VALUE"));
  EXPECT_EQ(alias.Quality.ColumnHeader, CString(u"x_QUALITY"));
  EXPECT_EQ(alias.Timestamp.ColumnHeader, CString(u"x_TIMESTAMP"));
  EXPECT_EQ(alias.Timestamp.SqlDataType, kSqlTimestamp);
}

TEST(DataMap, DateAndTextValueColumnsPerKind) {
  CConfigLogGroup group;
  group.AutoGenerateTable = kCreateTableEachEnable;
  CConfigLogItem date;
  date.ItemID = u"d";
  date.DataType = DataTypeToVarType(DATATYPE_DATE);
  CConfigLogItem text;
  text.ItemID = u"s";
  text.DataType = DataTypeToVarType(DATATYPE_STRING);
  // The same date or text item maps to different types by database kind, so the kind must be
  // passed on and not assumed.
  EXPECT_EQ(DefaultWideAlias(group, date, DBMS_SQLSERVER).Value.SqlDataType, kSqlDateTime);
  EXPECT_EQ(DefaultWideAlias(group, date, DBMS_POSTGRESQL).Value.SqlDataType, kSqlTimestamp);
  EXPECT_EQ(DefaultWideAlias(group, text, DBMS_ACCESS).Value.SqlDataType, kSqlVarChar);
  EXPECT_EQ(DefaultWideAlias(group, text, DBMS_MYSQL).Value.SqlDataType, kSqlChar);
}

TEST(DataMap, RemovingTheLastWideItemMakesTheGroupNarrow) {
  CConfigLogGroup group = GroupWithItems({u"a"});
  SetTableFormat(group, TableFormat::Wide, DBMS_POSTGRESQL);
  CConfigLogItem added;
  added.ItemID = u"b";
  // Adding to a wide group also creates the item's alias, hence two aliases.
  AddLogItem(group, added, DBMS_POSTGRESQL);
  EXPECT_EQ(group.TableAliases.size(), 2u);
  RemoveLogItem(group, u"a");
  // Taking out the last item leaves no wide columns, so the group returns to the narrow format
  // with an alias that still has to be filled in.
  RemoveLogItem(group, u"b");
  EXPECT_TRUE(group.Items.empty());
  ASSERT_TRUE(group.IsNarrow());
  EXPECT_FALSE(group.IsDataMapComplete());
}

}  // namespace
}  // namespace nx::tablogger
