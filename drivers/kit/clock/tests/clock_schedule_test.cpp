/*
 * Drives the schedule with made-up clock readings and tick values, so no test waits or depends on
 * the computer's clock. Each test builds its own schedule, then alternates the bookkeeping calls
 * with IsSyncDue the way a driver would.
 */
#include "drivers/kit/clock/clock_schedule.h"

#include <gtest/gtest.h>

namespace nx::kit {
namespace {

// The last check is put an hour before the target, so a check in the target minute is due even on
// the day of the last success. The hour must be at least 1, as hour - 1 is not wrapped here.
SyncSchedule Daily(int hour, int minute, int lastSuccessDay) {
  SyncSchedule schedule;
  schedule.method = SyncMethod::Absolute;
  schedule.hour = hour;
  schedule.minute = minute;
  schedule.lastSuccessDay = lastSuccessDay;
  schedule.lastCheck = {.day = lastSuccessDay, .hour = hour - 1, .minute = minute};
  return schedule;
}

TEST(KitClockSchedule, ANewScheduleIsDueAtOnceOrWhenTheClockReachesItsTime) {
  EXPECT_TRUE(IsSyncDue(NewSchedule({.method = SyncMethod::Interval}, 1, {}, 0), {}));
  EXPECT_FALSE(IsSyncDue(NewSchedule({}, 1, {}, 0), {}));
  const ClockReading now{.day = 5, .hour = 14, .minute = 0};
  SyncSchedule daily = NewSchedule({.method = SyncMethod::Absolute, .hour = 14, .minute = 0}, 5, now, 0);
  EXPECT_TRUE(IsSyncDue(daily, now)) << "due in the minute it is made, even on the day of its last success";
  // A page's change of time starts it afresh, retries cleared.
  RescheduleSync(daily, false, now, 0);
  // These settings equal the ones in force, so the 5 retry minutes from the failure must survive;
  // only the next call changes the hour.
  FollowSettings(daily, {.method = SyncMethod::Absolute, .hour = 14, .minute = 0});
  EXPECT_EQ(daily.retryMinutes, 5);
  FollowSettings(daily, {.method = SyncMethod::Absolute, .hour = 15, .minute = 0});
  EXPECT_EQ(daily.retryMinutes, 0);
}

TEST(KitClockSchedule, IntervalCountsDownAndRetriesAfterFiveMinutes) {
  SyncSchedule schedule;
  schedule.method = SyncMethod::Interval;
  schedule.intervalMinutes = 10;
  RescheduleSync(schedule, true, {}, 1000);
  EXPECT_EQ(schedule.remainingMs, 600'000u);
  // Leaves 1 ms of the countdown. The call also moves lastTick, so the next one subtracts just
  // that last millisecond.
  KeepSyncBooks(schedule, {}, 1000 + 599'999);
  EXPECT_FALSE(IsSyncDue(schedule, {}));
  KeepSyncBooks(schedule, {}, 1000 + 600'000);
  EXPECT_TRUE(IsSyncDue(schedule, {}));
  // A failure waits the fixed 5 minutes, not the 10 of the interval.
  RescheduleSync(schedule, false, {}, 5000);
  EXPECT_EQ(schedule.remainingMs, 300'000u);
  // The tick count wraps.
  schedule.lastTick = 0xFFFFFF00u;
  // From 0xFFFFFF00 to 0x100 is 0x200 ticks across the wrap, so 512 ms go off the 300,000.
  KeepSyncBooks(schedule, {}, 0x100);
  EXPECT_EQ(schedule.remainingMs, 300'000u - 0x200);
}

TEST(KitClockSchedule, DailyRetriesMovePastMidnightAndASuccessClearsThem) {
  SyncSchedule schedule = Daily(23, 58, 28);
  const ClockReading due{.day = 28, .hour = 23, .minute = 58};
  EXPECT_TRUE(IsSyncDue(schedule, due));
  EXPECT_FALSE(IsSyncDue(schedule, {.day = 28, .hour = 23, .minute = 57}));
  // Three failures add 15 minutes, which carries the target from 23:58 over midnight to 00:13.
  for (int failures = 0; failures < 3; ++failures) RescheduleSync(schedule, false, due, 0);
  const ClockReading target = DailyTarget(schedule);
  EXPECT_EQ(target.hour, 0);
  EXPECT_EQ(target.minute, 13);
  KeepSyncBooks(schedule, {.day = 29, .hour = 0, .minute = 12}, 0);
  const ClockReading retry{.day = 29, .hour = 0, .minute = 13};
  EXPECT_TRUE(IsSyncDue(schedule, retry));
  // The success is booked for day 29 and clears the retries, so the target returns to 23:58.
  RescheduleSync(schedule, true, retry, 0);
  EXPECT_EQ(DailyTarget(schedule).hour, 23);
  EXPECT_EQ(DailyTarget(schedule).minute, 58);
  // Not again within the minute of the success.
  EXPECT_FALSE(IsSyncDue(schedule, retry));
  // Day 29 already has its success from 00:13, yet 23:58 that evening is still due because this
  // last check lies outside the target minute.
  KeepSyncBooks(schedule, {.day = 29, .hour = 23, .minute = 57}, 0);
  EXPECT_TRUE(IsSyncDue(schedule, {.day = 29, .hour = 23, .minute = 58}));
}

TEST(KitClockSchedule, RetriesWrapAfterADay) {
  SyncSchedule schedule = Daily(8, 0, 1);
  // 287 failures of 5 minutes make 1435 minutes, or 23:55; the one after the loop reaches 24 hours
  // and clears both fields.
  for (int failures = 0; failures < 24 * 12 - 1; ++failures) RescheduleSync(schedule, false, {}, 0);
  EXPECT_EQ(schedule.retryHours, 23);
  EXPECT_EQ(schedule.retryMinutes, 55);
  RescheduleSync(schedule, false, {}, 0);
  EXPECT_EQ(schedule.retryHours, 0);
  EXPECT_EQ(schedule.retryMinutes, 0);
}

}  // namespace
}  // namespace nx::kit
