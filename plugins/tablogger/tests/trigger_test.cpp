// Triggers: the condition table, the daily window and the requests of each evaluation, on
// simulated clocks.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/com/bstr.h"
#include "platform/win/clock.h"
#include "plugins/tablogger/runtime/log_trigger.h"
#include "plugins/tablogger/runtime/trigger_condition.h"
#include "plugins/tablogger/tests/fake_logger_host.h"

namespace nx::tablogger {
namespace {

// A FILETIME counts in steps of 100 ns, so a millisecond has 10,000 of them.
constexpr ULONGLONG kTicksPerMs = 10'000;

// The 0 after the month is the day of the week, which SystemTimeToFileTime ignores. The result is
// in UTC; the Triggers fixture sets the time zone to UTC, so there it is the local time as well.
ULONGLONG Ticks(WORD year, WORD month, WORD day, WORD hour, WORD minute = 0) {
  SYSTEMTIME time{year, month, 0, day, hour, minute, 0, 0};
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  return nx::win::FileTimeToTicks(file);
}

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// `changed` is in the same ticks as the `now` given to ConditionHolds, so a case can state how
// long ago its item last changed.
CLogItem::State ItemState(const VARIANT& value, VARTYPE type, WORD quality = kQualityGood, ULONGLONG changed = 0) {
  CLogItem::State state;
  state.value.Assign(value);
  state.dataType = type;
  state.quality = quality;
  state.lastChange = nx::win::TicksToFileTime(changed);
  return state;
}

TEST(TriggerCondition, ConditionsHoldAsTheTableSays) {
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"b");
  VARIANT upper;
  VariantInit(&upper);
  upper.vt = VT_BSTR;
  upper.bstrVal = SysAllocString(u"A");
  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  // 100,000 ms, far enough from zero that taking 5000 ms off it cannot wrap the unsigned value.
  const ULONGLONG now = 100'000 * kTicksPerMs;
  struct Case {
    int32_t condition;
    const WCHAR* operand;
    CLogItem::State item;
    bool holds;
  };
  // Quality is judged by its top two bits: 0xD8 has both, like 0xC0, and is not bad, while 0x20
  // has neither. The unchanged condition includes its limit: 4999 ms is too short and 5000 ms is
  // enough. An array does not hold as equal, even with a matching number in it.
  const Case cases[] = {
      {kConditionBadQuality, u"", ItemState(Long(1), VT_I4, 0x20), true},
      {kConditionBadQuality, u"", ItemState(Long(1), VT_I4, 0xC0), false},
      {kConditionBadQuality, u"", ItemState(Long(1), VT_I4, 0xD8), false},
      {kConditionEqual, u"5", ItemState(Long(5), VT_I4), true},
      {kConditionEqual, u"5.4", ItemState(Long(5), VT_I4), true},  // the operand read as the item's type
      {kConditionNotEqual, u"5", ItemState(Long(6), VT_I4), true},
      {kConditionGreater, u"5", ItemState(Long(6), VT_I4), true},
      {kConditionGreater, u"5", ItemState(Long(5), VT_I4), false},
      {kConditionLess, u"5", ItemState(Long(-3), VT_I4), true},
      {kConditionLess, u"abc", ItemState(Long(-3), VT_I4), false},  // an operand that is no number
      {kConditionGreater, u"B", ItemState(text, VT_BSTR), true},    // case-sensitive: 'b' after 'B'
      {kConditionGreater, u"B", ItemState(upper, VT_BSTR), false},
      {kConditionUnchanged, u"5000", ItemState(Long(1), VT_I4, 0xC0, now - 4999 * kTicksPerMs), false},
      {kConditionUnchanged, u"5000", ItemState(Long(1), VT_I4, 0xC0, now - 5000 * kTicksPerMs), true},
      {kConditionTrue, u"", ItemState(flag, VT_BOOL), true},
      {kConditionFalse, u"", ItemState(flag, VT_BOOL), false},
      {kConditionFalse, u"", ItemState(Long(0), VT_I4), true},
      {kConditionEqual, u"5", ItemState(Long(5), static_cast<VARTYPE>(VT_ARRAY | VT_I4)), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The cases have no names, so a failure is found by its index in the table.
    SCOPED_TRACE(i);
    EXPECT_EQ(ConditionHolds(cases[i].condition, cases[i].operand, cases[i].item, now), cases[i].holds);
  }
  // Frees the strings allocated above, only after the last case has used them.
  VariantClear(&text);
  VariantClear(&upper);
}

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = ::getenv("TZ");
    // The optional keeps an unset TZ apart from an empty one, so that TearDown can restore either.
    // The daily window depends on local time, hence the fixed zone; tzset makes the C library take
    // up the change.
    m_zone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  void TearDown() override {
    if (m_zone.has_value())
      ::setenv("TZ", m_zone->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  // Written in braces as active, change, snapshot: {true, false, true} is an active trigger that
  // asks for a snapshot but not for changes.
  struct Requests {
    bool active;
    bool change;
    bool snapshot;
    bool operator==(const Requests&) const = default;
  };
  // Each call is one tick of the trigger and moves its state on, so two calls in a row may differ
  // with both clocks standing still.
  static Requests Evaluate(CLogTrigger& trigger) {
    Requests requests{};
    requests.active = trigger.Evaluate(requests.change, requests.snapshot);
    return requests;
  }

  // The order of the members matters: each clock stands before the scope that installs it and so
  // outlives it. The tick source drives the logging interval, the wall clock the daily window.
  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource tickScope{tick};
  nx::win::SimulatedWallClock clock{Ticks(2026, 12, 21, 12)};  // a Monday at noon
  nx::win::ScopedWallClock clockScope{clock};
  std::optional<std::string> m_zone;
};

TEST_F(Triggers, AlwaysActiveLogsChangesAndSnapshotsOnItsInterval) {
  CConfigTrigger configuration;
  configuration.StartTime = configuration.StopTime = {0, 0, 0};
  configuration.LogOnIntervalMS = 60000;
  CLogTrigger trigger(configuration);
  EXPECT_EQ(Evaluate(trigger), (Requests{true, false, false}));  // just activated, no start snapshot
  EXPECT_EQ(Evaluate(trigger), (Requests{true, true, false}));
  // One millisecond short of the interval of 60000, so no snapshot yet; the next step completes
  // it.
  tick.Advance(59999);
  EXPECT_EQ(Evaluate(trigger), (Requests{true, true, false}));
  tick.Advance(1);
  EXPECT_EQ(Evaluate(trigger), (Requests{true, true, true}));
  // The snapshot starts the interval afresh, so an evaluation at the same moment does not ask for
  // another.
  EXPECT_EQ(Evaluate(trigger), (Requests{true, true, false}));
}

TEST_F(Triggers, StartSnapshotComesAtActivationAndChangesOnLaterTicks) {
  CConfigTrigger configuration;
  configuration.StartTime = configuration.StopTime = {0, 0, 0};
  configuration.StartSnapshot = true;
  CLogTrigger trigger(configuration);
  // The evaluation that activates the trigger asks for the snapshot alone. Changes are asked for
  // from the next one on.
  EXPECT_EQ(Evaluate(trigger), (Requests{true, false, true}));
  EXPECT_EQ(Evaluate(trigger), (Requests{true, true, false}));
}

TEST_F(Triggers, WeekdayWindowIsClosedOnSaturdayAndOpenOnMondayNoon) {
  CConfigTrigger configuration;
  configuration.AlwaysActive = false;
  // Five days are set; as the checks below show, Monday is one of them and Saturday is not.
  configuration.DaysOfWeek = 0x1F;
  configuration.StopSnapshot = true;
  CLogTrigger trigger(configuration);
  EXPECT_EQ(Evaluate(trigger), (Requests{true, false, false}));
  clock.Set(Ticks(2026, 12, 21, 17, 0));  // the stop time itself is outside
  // The stop snapshot is requested by the very evaluation that ends the activity, so a caller has
  // to heed it although the trigger is no longer active.
  EXPECT_EQ(Evaluate(trigger), (Requests{false, false, true}));
  // 12 and 16 lie within the hours that are open on a Monday, so on Saturday it is the day alone
  // that closes the window.
  for (const WORD hour : {0, 8, 12, 16, 23}) {
    clock.Set(Ticks(2026, 12, 19, hour));  // Saturday
    EXPECT_FALSE(Evaluate(trigger).active);
  }
  clock.Set(Ticks(2026, 12, 21, 8, 1));
  EXPECT_TRUE(Evaluate(trigger).active);
}

TEST_F(Triggers, StartAndStopConditionsOnOneItem) {
  test::FakeLoggerHost host;
  CConfigTrigger configuration;
  configuration.AlwaysActive = false;
  // Equal start and stop times do not close the window: the clock stands at noon and the trigger
  // can still become active. The expression alone decides here.
  configuration.StartTime = configuration.StopTime = {0, 0, 0};
  CConfigExpression expression;
  expression.Start = {u"Dev.Level", u"", VT_I4, 100, kConditionEqual, u"5"};
  expression.Stop = {u"Dev.Level", u"", VT_I4, 100, kConditionBadQuality, u""};
  configuration.Expressions.push_back(expression);
  CLogTrigger trigger(configuration);
  trigger.ReferenceItems(host);
  // Both conditions name the same item, and each takes its own reference. ReleaseItems must give
  // back both for the count to return to 0.
  EXPECT_EQ(host.AddedItemCount(u"Dev.Level"), 2u);
  host.PushLong(u"Dev.Level", 4);
  EXPECT_FALSE(Evaluate(trigger).active);
  host.PushLong(u"Dev.Level", 5);
  EXPECT_TRUE(Evaluate(trigger).active);
  // 9 no longer meets the start condition, but a started trigger stays active until its stop
  // condition holds.
  host.PushLong(u"Dev.Level", 9);
  EXPECT_TRUE(Evaluate(trigger).active);
  // The value is still 9; only the quality turns bad, and that is what the stop condition waits
  // for.
  host.Push(u"Dev.Level", Long(9), 0x18);
  EXPECT_FALSE(Evaluate(trigger).active);
  trigger.ReleaseItems(host);
  EXPECT_EQ(host.AddedItemCount(u"Dev.Level"), 0u);
}

TEST_F(Triggers, WindowAndExpressionsCountTogether) {
  test::FakeLoggerHost host;
  CConfigTrigger configuration;
  configuration.AlwaysActive = false;
  CConfigExpression expression;
  // Only the stop side is filled in. Without a start condition the trigger is active whenever the
  // stop condition does not hold, so going back to 0 is enough to resume.
  expression.Stop = {u"Dev.Stop", u"", VT_I4, 100, kConditionEqual, u"1"};
  configuration.Expressions.push_back(expression);
  CLogTrigger trigger(configuration);
  trigger.ReferenceItems(host);
  host.PushLong(u"Dev.Stop", 0);
  EXPECT_TRUE(Evaluate(trigger).active);
  host.PushLong(u"Dev.Stop", 1);
  EXPECT_FALSE(Evaluate(trigger).active);
  host.PushLong(u"Dev.Stop", 0);
  EXPECT_TRUE(Evaluate(trigger).active);
  // 18:00 is past the default stop time of 17:00. Dev.Stop is still 0, so the window alone ends
  // the activity: both parts have to agree.
  clock.Set(Ticks(2026, 12, 21, 18));
  EXPECT_FALSE(Evaluate(trigger).active);
  trigger.ReleaseItems(host);
}

TEST_F(Triggers, RefusedExpressionItemSeesOnlyBadQuality) {
  test::FakeLoggerHost host;
  // Must come before ReferenceItems, which is when the trigger asks the host for its items.
  host.Refuse(u"Dev.Gone");
  CConfigTrigger configuration;
  configuration.AlwaysActive = false;
  configuration.StartTime = configuration.StopTime = {0, 0, 0};
  CConfigExpression expression;
  expression.Start = {u"Dev.Gone", u"", VT_I4, 100, kConditionBadQuality, u""};
  configuration.Expressions.push_back(expression);
  CLogTrigger trigger(configuration);
  trigger.ReferenceItems(host);
  // No value was pushed for the item. The refusal itself has to count as bad quality, which meets
  // the start condition at the first evaluation.
  EXPECT_TRUE(Evaluate(trigger).active);
}

}  // namespace
}  // namespace nx::tablogger
