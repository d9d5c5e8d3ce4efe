/*
 * Builds the wizard's texts by appending labelled lines to one string. BuildTriggerSummary writes
 * the part common to all triggers, then the times and days or the two conditions, depending on the
 * type; small helpers each add complete lines, so blank lines between blocks are added by the
 * caller. Labels are looked up by string id, some of them registered here. The duration and
 * condition-data functions stand alone and keep no state.
 */
#include "plugins/tablogger/ui/trigger_summary.h"

#include "platform/resources/string_table.h"
#include "plugins/tablogger/runtime/column_info.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextName = 52036;
constexpr UINT kTextDescription = 52038;
constexpr UINT kTextInterval = 52040;
constexpr UINT kTextLogOnChange = 52041;
constexpr UINT kTextStartSnapshot = 52042;
constexpr UINT kTextStopSnapshot = 52043;
constexpr UINT kTextType = 52045;
constexpr UINT kTextAlways = 52046;
constexpr UINT kTextExpression = 52047;
constexpr UINT kTextAbsolute = 52048;
constexpr UINT kTextNo = 52049;
constexpr UINT kTextYes = 52050;
constexpr UINT kTextStartCondition = 52064;
constexpr UINT kTextStopCondition = 52073;
constexpr UINT kTextStartTime = 52088;
constexpr UINT kTextStopTime = 52089;
constexpr UINT kTextDays = 52090;
// The index of a day is added to this id, so the seven ids from 52091 to 52097 must stay
// consecutive and run from Sunday to Saturday, like the Days array.
constexpr UINT kTextFirstDay = 52091;
constexpr UINT kTextExpressionData = 52098;
constexpr UINT kTextNone = 52099;
constexpr UINT kTextItemId = 52021;
constexpr UINT kTextAccessPath = 52022;
constexpr UINT kTextDataType = 52023;
constexpr UINT kTextUpdateRate = 52024;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextStartSnapshot, u"Start Snapshot"},
    {kTextStopSnapshot, u"Stop Snapshot"},
    {kTextExpression, u"Expression"},
    {kTextUpdateRate, u"Update Rate (ms)"},
    {kTextStartCondition, u"Start Condition"},
    {kTextStopCondition, u"Stop Condition"},
    {kTextStartTime, u"Start Time: %02u:%02u:%02u"},
    {kTextStopTime, u"Stop Time: %02u:%02u:%02u"},
    {kTextDays, u"Day(s) of week:"},
    {52091, u"Sunday"},
    {52092, u"Monday"},
    {52093, u"Tuesday"},
    {52094, u"Wednesday"},
    {52095, u"Thursday"},
    {52096, u"Friday"},
    {52097, u"Saturday"},
    {kTextExpressionData, u"Expression Data"},
    {kTextNone, u"None"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr const WCHAR* kLineEnd = u"\r\n";

// An empty value still leaves the label and its colon, which is how the summary writes its
// condition headings.
void Line(CString& text, UINT label, const CString& value) {
  text += PlugInText(label).c_str();
  text += u": ";
  text += value;
  text += kLineEnd;
}

CString YesNo(bool value) { return PlugInText(value ? kTextYes : kTextNo).c_str(); }

// The label is part of the format string, so any wording of it must keep three unsigned fields in
// the order hour, minute, second. 8, 0, 0 gives "Start Time: 08:00:00".
void TimeLine(CString& text, UINT format, const CConfigTimeOfDay& time) {
  CString line;
  line.Format(PlugInText(format).c_str(), static_cast<unsigned>(time.Hour), static_cast<unsigned>(time.Minute),
              static_cast<unsigned>(time.Second));
  text += line;
  text += kLineEnd;
}

void ConditionLines(CString& text, const CConfigExpressionPart& part) {
  Line(text, kTextAccessPath, part.AccessPath);
  Line(text, kTextItemId, part.ItemID);
  Line(text, kTextDataType, DataTypeName(part.DataType));
  CString rate;
  // Four digits is a minimum: 50 shows as "0050", while 10000 is shown in full.
  rate.Format(u"%04d", part.UpdateRateMS);
  Line(text, kTextUpdateRate, rate);
  Line(text, kTextExpression, ConditionText(part.TriggerCondition));
  Line(text, kTextExpressionData, part.TriggerData);
}

}  // namespace

CString TriggerTypeText(int32_t type) {
  switch (type) {
    case kTriggerAbsolute:
      return PlugInText(kTextAbsolute).c_str();
    case kTriggerExpression:
      return PlugInText(kTextExpression).c_str();
    // An unknown type reads as always triggered, which agrees with BuildTriggerSummary: it adds
    // neither of the special parts for such a type.
    default:
      return PlugInText(kTextAlways).c_str();
  }
}

CString BuildTriggerSummary(const TriggerWizardValues& values) {
  CString text;
  Line(text, kTextName, values.Name);
  Line(text, kTextDescription, values.Description);
  Line(text, kTextType, TriggerTypeText(values.Type));
  text += kLineEnd;
  // Starts as "No" and is replaced by the number of milliseconds, such as "5000", only when
  // interval logging is on. An interval set while logging is off is therefore not shown.
  CString interval = YesNo(false);
  if (values.LogOnInterval) interval.Format(u"%d", static_cast<int>(values.IntervalMS));
  Line(text, kTextInterval, interval);
  Line(text, kTextLogOnChange, YesNo(values.LogOnChange));
  Line(text, kTextStartSnapshot, YesNo(values.StartSnapshot));
  Line(text, kTextStopSnapshot, YesNo(values.StopSnapshot));
  if (values.Type == kTriggerAbsolute) {
    text += kLineEnd;
    TimeLine(text, kTextStartTime, values.StartTime);
    TimeLine(text, kTextStopTime, values.StopTime);
    text += kLineEnd;
    text += PlugInText(kTextDays).c_str();
    text += kLineEnd;
    for (UINT day = 0; day < values.Days.size(); ++day) {
      if (!values.Days[day]) continue;
      // Days[3] gives 52091 + 3 = 52094, "Wednesday". With no day chosen, the heading stands
      // alone.
      text += PlugInText(kTextFirstDay + day).c_str();
      text += kLineEnd;
    }
  } else if (values.Type == kTriggerExpression) {
    text += kLineEnd;
    Line(text, kTextStartCondition, CString());
    ConditionLines(text, values.Start);
    text += kLineEnd;
    Line(text, kTextStopCondition, CString());
    // An empty item id means that there is no stop condition, whatever the other fields hold. The
    // start condition has no such case and is written in full.
    if (values.Stop.ItemID.IsEmpty()) {
      text += PlugInText(kTextNone).c_str();
      text += kLineEnd;
    } else {
      ConditionLines(text, values.Stop);
      text += kLineEnd;
    }
  }
  return text;
}

// Both times count from the same midnight, and no day is added for a span across it: 08:00:00 to
// 17:00:00 gives 32400, but 22:00:00 to 06:00:00 gives 21600 - 79200 = -57600.
int TriggerDurationSeconds(const CConfigTimeOfDay& start, const CConfigTimeOfDay& stop) {
  const auto seconds = [](const CConfigTimeOfDay& time) { return time.Hour * 3600 + time.Minute * 60 + time.Second; };
  return seconds(stop) - seconds(start);
}

CString TriggerDurationText(int seconds) {
  // Each unit is the total in that unit less what the next larger unit covers. For 33125 seconds:
  // 9 hours, 552 - 540 = 12 minutes, 33125 - 33120 = 5 seconds. Whole days are dropped, so 90000
  // seconds shows 1 hour; two times of day differ by less than a day and lose nothing.
  const int hours = seconds / 3600 - (seconds / 86400) * 24;
  const int minutes = seconds / 60 - (seconds / 3600) * 60;
  const int rest = seconds - (seconds / 60) * 60;
  CString text;
  text.Format(u"%02d hr, %02d min, %02d sec", hours, minutes, rest);
  return text;
}

bool FillUnchangedConditionData(CConfigExpressionPart& part) {
  // Data the user entered is never overwritten, and a part without an item is left alone. Once
  // filled, the same part answers false on the next call, so the user is told once.
  if (part.ItemID.IsEmpty() || part.TriggerCondition != kConditionUnchanged || !part.TriggerData.IsEmpty()) {
    return false;
  }
  // The data is kept as text: an update rate of 1000 ms gives "2000".
  part.TriggerData.Format(u"%d", 2 * part.UpdateRateMS);
  return true;
}

}  // namespace nx::tablogger
