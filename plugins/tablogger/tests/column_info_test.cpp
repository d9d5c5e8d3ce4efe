// The column list of generated tables, column names from item IDs, data type names and
// trigger condition texts.
#include "plugins/tablogger/runtime/column_info.h"

#include <gtest/gtest.h>

#include "plugins/tablogger/config/data_source_kinds.h"

namespace nx::tablogger {
namespace {

// No data source of the given name is set up in this file, so where BuildTableColumnInfo succeeds
// for this group, the list comes from the aliases and items, not from a database.
CConfigLogGroup GeneratedGroup(const std::vector<const WCHAR*>& items) {
  CConfigLogGroup group;
  group.AutoGenerateTable = kCreateTableEachEnable;
  group.DataSource = u"no such data source";
  for (const WCHAR* id : items) {
    CConfigLogItem item;
    item.ItemID = id;
    group.Items.push_back(item);
  }
  return group;
}

TEST(ColumnInfo, WideGroupGivesThreeColumnsPerItemInItemOrder) {
  CConfigLogGroup group = GeneratedGroup({u"Tank 1.Level", u"Pump-2"});
  // A new group already carries an alias entry, which the narrow test below edits through begin().
  // It is dropped here so that one alias per item is left.
  group.TableAliases.clear();
  // With the headers left blank the names come from the item IDs: the space in "Tank 1.Level" goes
  // and the dot becomes an underscore, and the hyphen in "Pump-2" becomes one too.
  group.TableAliases[u"Tank 1.Level"].Key = u"Tank 1.Level";
  group.TableAliases[u"Pump-2"].Key = u"Pump-2";
  // Each list starts with one entry to show that the columns are appended and that what the caller
  // had stays in front.
  std::vector<CString> names{u"kept"};
  std::vector<int16_t> types{0};
  std::vector<int16_t> lengths{0};
  CString error;
  ASSERT_TRUE(BuildTableColumnInfo(&group, names, types, lengths, error));
  // Tank comes first as in Items, although "Pump-2" sorts before it as text.
  EXPECT_EQ(names,
            (std::vector<CString>{u"kept", u"Tank1_Level_VALUE", u"Tank1_Level_QUALITY", u"Tank1_Level_TIMESTAMP",
                                  u"Pump_2_VALUE", u"Pump_2_QUALITY", u"Pump_2_TIMESTAMP"}));
  EXPECT_EQ(types,
            (std::vector<int16_t>{0, kSqlVarChar, kSqlInteger, kSqlDateTime, kSqlVarChar, kSqlInteger, kSqlDateTime}));
  EXPECT_EQ(lengths, (std::vector<int16_t>{0, 16, 4, 16, 16, 4, 16}));
}

TEST(ColumnInfo, NarrowGroupTakesHeadersAndDefaults) {
  CConfigLogGroup group = GeneratedGroup({u"A"});
  // Just the value column is replaced. The expected _NAME, _QUALITY and _TIMESTAMP are the
  // defaults of a new group.
  group.TableAliases.begin()->second.Value = {u"Reading", kSqlDouble, 8, 0};
  std::vector<CString> names;
  std::vector<int16_t> types;
  std::vector<int16_t> lengths;
  CString error;
  ASSERT_TRUE(BuildTableColumnInfo(&group, names, types, lengths, error));
  EXPECT_EQ(names, (std::vector<CString>{u"_NAME", u"Reading", u"_QUALITY", u"_TIMESTAMP"}));
  EXPECT_EQ(types, (std::vector<int16_t>{kSqlVarChar, kSqlDouble, kSqlInteger, kSqlDateTime}));
}

TEST(ColumnInfo, ExistingTableNeedsAName) {
  CConfigLogGroup group = GeneratedGroup({u"A"});
  // The group names no table, so there is nothing to read columns from. The error must begin with
  // the message (position 0), and more text may follow.
  group.AutoGenerateTable = kUseExistingTable;
  std::vector<CString> names;
  std::vector<int16_t> types;
  std::vector<int16_t> lengths;
  CString error;
  EXPECT_FALSE(BuildTableColumnInfo(&group, names, types, lengths, error));
  EXPECT_EQ(error.Find(u"Unable to retrieve column information."), 0);
  EXPECT_FALSE(BuildTableColumnInfo(nullptr, names, types, lengths, error));
}

TEST(ColumnInfo, NamesOfTypesAndConditions) {
  // 0x2008 is the variant array flag 0x2000 combined with the string type 8. A code without a name
  // gives a placeholder text.
  EXPECT_EQ(std::u16string(DataTypeName(0x2008)), u"StringArray");
  EXPECT_EQ(std::u16string(DataTypeName(6)), u"<<Unknown Type>>");
  EXPECT_EQ(ConditionText(kConditionLess), CString(u"Item data set less than a specific value"));
  // An unknown condition falls back to the text of kConditionLess.
  EXPECT_EQ(ConditionText(4711), CString(u"Item data set less than a specific value"));
  EXPECT_EQ(ConditionText(kConditionTrue), CString(u"Item value is equal to OPC TRUE (-1)"));
  CString name = u"Tank 1.Level";
  MakeColumnName(name);
  EXPECT_EQ(name, CString(u"Tank1_Level"));
}

}  // namespace
}  // namespace nx::tablogger
