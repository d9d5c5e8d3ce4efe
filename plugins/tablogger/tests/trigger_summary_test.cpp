// The trigger wizard's summary text, duration and the data of a condition left empty.
#include "plugins/tablogger/ui/trigger_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::tablogger {
namespace {

// Turns a CString into a std::u16string, which can be compared with the expected literals and
// concatenated.
std::u16string Text(const CString& text) { return static_cast<const WCHAR*>(text); }

TEST(TriggerSummaryTest, ListsTheGeneralPartThenThatOfTheType) {
  // The type is not set, so this case also fixes the default, Always Triggered. Logging on data
  // change is likewise on by default.
  TriggerWizardValues always;
  always.Name = u"Shift";
  always.Description = u"all day";
  always.LogOnInterval = true;
  always.IntervalMS = 250;
  const std::u16string general =
      u"Name: Shift\r\nDescription: all day\r\nType: Always Triggered\r\n\r\nInterval (ms): 250\r\n"
      u"Log on Data Change: Yes\r\nStart Snapshot: No\r\nStop Snapshot: No\r\n";

  TriggerWizardValues absolute = always;
  absolute.Type = kTriggerAbsolute;
  // IntervalMS stays at 250 from the copy, yet the summary must say "Interval (ms): No": the flag
  // decides, not the number.
  absolute.LogOnInterval = false;
  // Single digits show the padding: 7, 5, 9 becomes 07:05:09. The stop time keeps its default,
  // 17:00:00.
  absolute.StartTime = {7, 5, 9};
  // The array begins with Sunday, so indexes 0 and 5 are listed as Sunday and Friday.
  absolute.Days = {true, false, false, false, false, true, false};

  TriggerWizardValues expression = always;
  expression.Type = kTriggerExpression;
  expression.Start.ItemID = u"Sim.Run";
  expression.Start.DataType = 11;
  // Printed with at least four digits, as 0500.
  expression.Start.UpdateRateMS = 500;
  expression.Start.TriggerCondition = kConditionEqual;
  expression.Start.TriggerData = u"1";
  TriggerWizardValues both = expression;
  // Copies the start condition and then changes only what differs, so data type and update rate
  // read the same in both parts.
  both.Stop = expression.Start;
  both.Stop.ItemID = u"Sim.Halt";
  both.Stop.TriggerCondition = kConditionBadQuality;
  both.Stop.TriggerData = u"";
  const std::u16string start =
      u"\r\nStart Condition: \r\nAccess Path: \r\nItemID: Sim.Run\r\nData Type: Boolean\r\nUpdate Rate (ms): 0500\r\n"
      u"Expression: Item data set equal to a specific value\r\nExpression Data: 1\r\n\r\nStop Condition: \r\n";

  struct Case {
    const char* name;
    TriggerWizardValues values;
    std::u16string expected;
  };
  // The substr begins at the second line break of the first empty line in `general`. "Type:
  // Expression" brings its own break, so the empty line stays and the rest from "Interval (ms)" on
  // is reused. A stop condition without an item is printed as None.
  const Case cases[] = {
      {"always", always, general},
      {"absolute", absolute,
       u"Name: Shift\r\nDescription: all day\r\nType: Absolute\r\n\r\nInterval (ms): No\r\n"
       u"Log on Data Change: Yes\r\nStart Snapshot: No\r\nStop Snapshot: No\r\n"
       u"\r\nStart Time: 07:05:09\r\nStop Time: 17:00:00\r\n\r\nDay(s) of week:\r\nSunday\r\nFriday\r\n"},
      {"start only", expression,
       u"Name: Shift\r\nDescription: all day\r\nType: Expression\r\n" + general.substr(general.find(u"\r\n\r\n") + 2) +
           start + u"None\r\n"},
      {"start and stop", both,
       u"Name: Shift\r\nDescription: all day\r\nType: Expression\r\n" + general.substr(general.find(u"\r\n\r\n") + 2) +
           start +
           u"Access Path: \r\nItemID: Sim.Halt\r\nData Type: Boolean\r\nUpdate Rate (ms): 0500\r\n"
           u"Expression: Item data set to bad quality\r\nExpression Data: \r\n\r\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Text(BuildTriggerSummary(test.values)), test.expected);
  }
}

TEST(TriggerSummaryTest, TheDurationRunsFromStartToStopAndMayBeNegative) {
  struct Case {
    CConfigTimeOfDay start;
    CConfigTimeOfDay stop;
    int seconds;
    const char16_t* text;
  };
  // Equal times last 0 seconds, not a full day. A negative duration is split with its sign on the
  // parts that are not zero: -32400 gives -9 hours with 00 minutes and seconds, and -1 gives 00
  // hours, 00 minutes and -1 second. The sign uses up one of the two places.
  const Case cases[] = {
      {{17, 0, 0}, {8, 0, 0}, -9 * 3600, u"-9 hr, 00 min, 00 sec"},
      {{8, 0, 0}, {8, 0, 0}, 0, u"00 hr, 00 min, 00 sec"},
      {{8, 0, 0}, {17, 30, 5}, 9 * 3600 + 30 * 60 + 5, u"09 hr, 30 min, 05 sec"},
      {{0, 0, 1}, {0, 0, 0}, -1, u"00 hr, 00 min, -1 sec"},
  };
  for (const Case& test : cases) {
    const int seconds = TriggerDurationSeconds(test.start, test.stop);
    EXPECT_EQ(seconds, test.seconds);
    EXPECT_EQ(Text(TriggerDurationText(seconds)), test.text);
  }
}

TEST(TriggerSummaryTest, AnUnchangedConditionLeftEmptyWaitsTwiceTheUpdateRate) {
  struct Case {
    const char16_t* itemId;
    int32_t condition;
    const char16_t* data;
    bool filled;
    const char16_t* after;
  };
  // With an update rate of 1000 ms the empty data becomes 2 * 1000 = 2000. Data already there is
  // kept, even 700, which is less than the rate. Another condition, or a condition without an
  // item, stays empty, and the function returns false.
  const Case cases[] = {
      {u"Sim.Run", kConditionUnchanged, u"", true, u"2000"},
      {u"Sim.Run", kConditionUnchanged, u"700", false, u"700"},
      {u"Sim.Run", kConditionEqual, u"", false, u""},
      {u"", kConditionUnchanged, u"", false, u""},
  };
  for (const Case& test : cases) {
    CConfigExpressionPart part;
    part.ItemID = test.itemId;
    part.UpdateRateMS = 1000;
    part.TriggerCondition = test.condition;
    part.TriggerData = test.data;
    EXPECT_EQ(FillUnchangedConditionData(part), test.filled);
    EXPECT_EQ(Text(part.TriggerData), test.after);
  }
}

}  // namespace
}  // namespace nx::tablogger
