// The configuration window's editable records: conversions to and from the plain records,
// the modified state, the data map operations and the apply check's flag.
#include <gtest/gtest.h>

#include "plugins/tablogger/config/apply_check.h"
#include "plugins/tablogger/config/log_group_obj.h"

namespace nx::tablogger {
namespace {

// Exercises the editable wrappers around the plain records: a CLogGroupObj is built from a plain
// group, changed through Assign or the data map operations, and read back with Get. A change in an
// item, trigger or expression marks the objects above it as modified, and ClearModified on the
// group resets those below it. The apply check depends on that state too, as the last test shows.
// This sample gives many fields values other than their defaults, so a field lost in conversion
// shows up in the comparison.
CConfigLogGroup SampleGroup() {
  CConfigLogGroup group;
  group.Name = u"Line1";
  group.Description = u"Press line";
  group.TableName = u"press";
  group.UpdateRateMS = 250;
  group.DataSource = u"plant";
  group.User = u"logger";
  group.Password = u"pw";
  group.DivisorUpdatesPerTick = 3;
  group.LocalTimestamps = false;
  // The IDs differ in case and are not in name order, so the round trip has to cope with
  // reordering.
  for (const WCHAR* id : {u"Ch.Dev.b", u"Ch.Dev.A"}) {
    CConfigLogItem& item = group.Items.emplace_back();
    item.ItemID = id;
    item.AccessPath = u"path";
    item.DataType = 5;
    item.Data = u"d";
  }
  // Naming the value column completes the narrow data map, which the data map test takes as its
  // starting point.
  group.TableAliases.begin()->second.Value = {u"val", kSqlVarChar, 64, 0};
  // Added after the trigger a new group already has, so the sample ends up with three.
  CConfigTrigger& absolute = group.Triggers.emplace_back();
  absolute.Name = u"Shift";
  absolute.AlwaysActive = false;
  absolute.DaysOfWeek = 0x1F;
  CConfigTrigger& expression = group.Triggers.emplace_back();
  expression.Name = u"OnAlarm";
  expression.AlwaysActive = false;
  // One expression sets just its start and the other just its stop, so mixing up the two halves
  // would be noticed.
  expression.Expressions.emplace_back().Start.ItemID = u"Ch.Dev.Alarm";
  expression.Expressions.emplace_back().Stop.TriggerCondition = kConditionFalse;
  return group;
}

// Items come back in name order, as their table keeps them.
void SortItems(CConfigLogGroup& group) {
  group.Items.sort(
      [](const CConfigLogItem& a, const CConfigLogItem& b) { return a.ItemID.CompareNoCase(b.ItemID) < 0; });
}

TEST(EditableConfig, RoundTripKeepsEveryFieldAndStartsUnmodified) {
  const CConfigLogGroup plain = SampleGroup();
  CLogGroupObj group(plain);
  EXPECT_FALSE(group.IsModified());
  EXPECT_EQ(group.GetType(), kRecordLogGroup);
  EXPECT_EQ(CString(group.GetName()), CString(u"Line1"));
  ASSERT_EQ(group.Items().GetCount(), 2);
  EXPECT_EQ(group.Items().At(0)->GetType(), kRecordLogItem);
  EXPECT_EQ(group.Aliases().At(0)->GetType(), kRecordTableAlias);
  EXPECT_EQ(CString(group.Aliases().At(0)->GetName()), CString(kInternalAliasKey));
  ASSERT_EQ(group.Triggers().GetCount(), 3);

  CConfigLogGroup expected = plain;
  SortItems(expected);
  // The editable tables may return records in another order, so both sides are sorted by name
  // before they are compared. The list order itself is therefore not checked.
  CConfigLogGroup back = group.Get();
  SortItems(back);
  back.Triggers.sort([](const auto& a, const auto& b) { return a.Name.CompareNoCase(b.Name) < 0; });
  expected.Triggers.sort([](const auto& a, const auto& b) { return a.Name.CompareNoCase(b.Name) < 0; });
  EXPECT_EQ(back, expected);
}

TEST(EditableConfig, TriggerTypeFromAndToAlwaysActive) {
  struct Case {
    bool alwaysActive;
    int expressions;
    int32_t type;
  };
  // The always active flag takes precedence over expressions. Without it, the presence of an
  // expression decides between the expression and absolute types.
  const Case cases[] = {{true, 0, kTriggerAlways},
                        {true, 2, kTriggerAlways},
                        {false, 0, kTriggerAbsolute},
                        {false, 1, kTriggerExpression}};
  for (const Case& c : cases) {
    CConfigTrigger plain;
    plain.AlwaysActive = c.alwaysActive;
    plain.Expressions.resize(c.expressions);
    CTriggerObj trigger(plain);
    EXPECT_EQ(trigger.GetTriggerType(), c.type);
    // The second row has two expressions on an always active trigger. They must come back
    // unchanged, so the type may not be used as a reason to drop them.
    EXPECT_EQ(trigger.Get(), plain);
    EXPECT_EQ(trigger.Expressions().GetCount(), c.expressions);
  }
  for (const int32_t type : {kTriggerAlways, kTriggerAbsolute, kTriggerExpression}) {
    CTriggerObj trigger;
    trigger.SetTriggerType(type);
    EXPECT_EQ(trigger.Get().AlwaysActive, type == kTriggerAlways);
  }
}

TEST(EditableConfig, AssignMarksModifiedOnlyWhenAFieldDiffers) {
  CLogGroupObj group(SampleGroup());
  CLogItemObj& item = *group.Items().FindKey(u"Ch.Dev.A");

  CConfigLogItem same = item.Get();
  // Assign returns whether anything differed; equal values leave both the item and its group
  // unmodified.
  EXPECT_FALSE(item.Assign(same));
  EXPECT_FALSE(group.IsModified());

  CConfigLogItem renamed = same;
  renamed.ItemID = u"Ch.Dev.a";  // texts compare case-sensitively
  EXPECT_TRUE(item.Assign(renamed));
  EXPECT_TRUE(item.IsModified());
  EXPECT_TRUE(group.IsModified());
  EXPECT_EQ(CString(item.GetName()), CString(u"Ch.Dev.a"));
  // A rename keeps the same object and the table finds it under the new key, so the reference
  // taken earlier stays valid.
  EXPECT_EQ(group.Items().FindKey(u"Ch.Dev.a"), &item);

  group.ClearModified();
  EXPECT_FALSE(group.IsModified());
  EXPECT_FALSE(item.IsModified());

  CConfigExpression expression;
  expression.Start.TriggerData = u"1";
  CTriggerObj& trigger = *group.Triggers().FindKey(u"OnAlarm");
  // Assigning an expression its own values must not set a flag at any level.
  EXPECT_FALSE(trigger.Expressions().At(1)->Assign(trigger.Expressions().At(1)->Get()));
  EXPECT_FALSE(trigger.IsModified());
  EXPECT_TRUE(trigger.Expressions().At(1)->Assign(expression));
  // The change passes up two levels, from the expression to its trigger and on to the group.
  EXPECT_TRUE(trigger.IsModified());
  EXPECT_TRUE(group.IsModified());
  group.ClearModified();
  EXPECT_FALSE(trigger.IsModified());

  CTriggerObj other(trigger.Get());
  EXPECT_FALSE(trigger.Assign(other));
  other.SetTriggerType(kTriggerAlways);
  EXPECT_TRUE(trigger.Assign(other));
  // Switching to the always active type keeps both expressions.
  EXPECT_EQ(trigger.Expressions().GetCount(), 2);
  EXPECT_TRUE(group.IsModified());

  group.ClearModified();
  CConfigLogGroup settings = group.Get();
  EXPECT_FALSE(group.Assign(settings));
  settings.ConnectTimeoutS = 30;
  EXPECT_TRUE(group.Assign(settings));
  EXPECT_TRUE(group.IsModified());
  EXPECT_EQ(group.Get().ConnectTimeoutS, 30);
  // Assigning changed settings leaves the items in place.
  EXPECT_EQ(group.Items().GetCount(), 2);
}

TEST(EditableConfig, DataMapOperations) {
  CLogGroupObj group(SampleGroup());
  EXPECT_TRUE(group.IsNarrow());
  EXPECT_TRUE(group.IsDataMapComplete());

  CConfigLogGroup settings = group.Get();
  // Default columns are filled in for generated tables, so this has to be set before the format
  // changes for the map to be complete afterwards.
  settings.AutoGenerateTable = kCreateTableOnce;
  group.Assign(settings);
  // Cleared so that the modified flag checked next can come from the format change alone.
  group.ClearModified();
  group.SetTableFormat(TableFormat::Wide, DBMS_SQLSERVER);
  EXPECT_TRUE(group.IsModified());
  EXPECT_FALSE(group.IsNarrow());
  // One alias per item replaces the single narrow one.
  ASSERT_EQ(group.Aliases().GetCount(), 2);
  EXPECT_EQ(group.Aliases().FindKey(u"Ch.Dev.A")->Get().Timestamp.SqlDataType, kSqlDateTime);
  EXPECT_TRUE(group.IsDataMapComplete());

  CConfigLogItem added;
  added.ItemID = u"Ch.Dev.C";
  group.AddItem(added, DBMS_SQLSERVER);
  EXPECT_EQ(group.Items().GetCount(), 3);
  // AddItem creates the alias along with the item, and the alias key is the item ID.
  ASSERT_NE(group.Aliases().FindKey(u"Ch.Dev.C"), nullptr);
  EXPECT_EQ(group.Aliases().FindKey(u"Ch.Dev.C")->Get().Value.ColumnHeader, CString(u"Ch_Dev_C_VALUE"));

  // Aliases the operation does not change stay unmodified.
  group.ClearModified();
  group.RemoveItem(u"Ch.Dev.C");
  EXPECT_EQ(group.Aliases().FindKey(u"Ch.Dev.C"), nullptr);
  // The operation must not rewrite aliases it does not affect, though the group as a whole counts
  // as modified.
  EXPECT_FALSE(group.Aliases().FindKey(u"Ch.Dev.A")->IsModified());
  EXPECT_TRUE(group.IsModified());

  group.RemoveItem(u"Ch.Dev.A");
  group.RemoveItem(u"Ch.Dev.b");
  EXPECT_EQ(group.Items().GetCount(), 0);
  // Removing the last item turns the wide group back into a narrow one with an unfilled alias.
  EXPECT_TRUE(group.IsNarrow());
  EXPECT_FALSE(group.IsDataMapComplete());

  group.SetTableFormat(TableFormat::Narrow, DBMS_ORACLE);
  EXPECT_EQ(group.Aliases().At(0)->Get().Timestamp.ColumnHeader, CString(u"TS"));
}

TEST(EditableConfig, ApplyCheckIsSkippedAfterAFailureUntilSaved) {
  CConfigLogGroup plain;
  // Enough items to exceed the wide limit for MySQL.
  for (int i = 0; i < 301; ++i) {
    CString id;
    id.Format(u"item%d", i);
    plain.Items.emplace_back().ItemID = id;
  }
  CLogGroupObj group(plain);
  CString text;
  // 1 is the result when there is nothing to report; the same items pass because a narrow table
  // does not get columns per item.
  EXPECT_EQ(group.ApplyCheck(DBMS_MYSQL, text), 1u);  // narrow
  group.SetTableFormat(TableFormat::Wide, DBMS_MYSQL);
  EXPECT_EQ(group.ApplyCheck(DBMS_MYSQL, text), kMsgMySqlWideItemLimit);
  // Nothing was corrected in between. After a reported failure the check is skipped, so 1 here
  // does not mean that the group is within the limit.
  EXPECT_EQ(group.ApplyCheck(DBMS_MYSQL, text), 1u);
  // Clearing the modified state, as after a save, arms the check again, and the unchanged group
  // fails once more.
  group.ClearModified();
  EXPECT_EQ(group.ApplyCheck(DBMS_MYSQL, text), kMsgMySqlWideItemLimit);
}

}  // namespace
}  // namespace nx::tablogger
