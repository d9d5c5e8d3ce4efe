#include "drivers/mitsubishi/mel_eth/clock_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::mitsubishi::mel_eth {
namespace {

using Bytes = std::vector<std::uint8_t>;

SyncSchedule Daily(int hour, int minute, int lastSuccessDay) {
  SyncSchedule schedule;
  schedule.method = SyncMethod::Absolute;
  schedule.hour = hour;
  schedule.minute = minute;
  schedule.lastSuccessDay = lastSuccessDay;
  schedule.lastCheck = {.day = lastSuccessDay, .hour = hour - 1, .minute = minute};
  return schedule;
}

TEST(MelEthClockSync, OnlyQSeriesPlcsAreSet) {
  SyncSchedule interval;
  interval.method = SyncMethod::Interval;
  EXPECT_TRUE(IsSyncDue(interval, MelsecSeries::Q, {}));
  EXPECT_FALSE(IsSyncDue(interval, MelsecSeries::A, {}));
  EXPECT_FALSE(IsSyncDue(interval, MelsecSeries::FX3U, {}));
  EXPECT_FALSE(IsSyncDue(SyncSchedule{}, MelsecSeries::Q, {}));
}

TEST(MelEthClockSync, IntervalCountsDownAndRetriesAfterFiveMinutes) {
  SyncSchedule schedule;
  schedule.method = SyncMethod::Interval;
  schedule.intervalMinutes = 10;
  RescheduleSync(schedule, true, {}, 1000);
  EXPECT_EQ(schedule.remainingMs, 600'000u);
  KeepSyncBooks(schedule, {}, 1000 + 599'999);
  EXPECT_FALSE(IsSyncDue(schedule, MelsecSeries::Q, {}));
  KeepSyncBooks(schedule, {}, 1000 + 600'000);
  EXPECT_TRUE(IsSyncDue(schedule, MelsecSeries::Q, {}));
  RescheduleSync(schedule, false, {}, 5000);
  EXPECT_EQ(schedule.remainingMs, 300'000u);
  // The tick count wraps.
  schedule.lastTick = 0xFFFFFF00u;
  KeepSyncBooks(schedule, {}, 0x100);
  EXPECT_EQ(schedule.remainingMs, 300'000u - 0x200);
}

TEST(MelEthClockSync, DailyRetriesMovePastMidnightAndASuccessClearsThem) {
  SyncSchedule schedule = Daily(23, 58, 28);
  const ClockReading due{.day = 28, .hour = 23, .minute = 58};
  EXPECT_TRUE(IsSyncDue(schedule, MelsecSeries::Q, due));
  EXPECT_FALSE(IsSyncDue(schedule, MelsecSeries::Q, {.day = 28, .hour = 23, .minute = 57}));
  for (int failures = 0; failures < 3; ++failures) RescheduleSync(schedule, false, due, 0);
  const ClockReading target = DailyTarget(schedule);
  EXPECT_EQ(target.hour, 0);
  EXPECT_EQ(target.minute, 13);
  KeepSyncBooks(schedule, {.day = 29, .hour = 0, .minute = 12}, 0);
  const ClockReading retry{.day = 29, .hour = 0, .minute = 13};
  EXPECT_TRUE(IsSyncDue(schedule, MelsecSeries::Q, retry));
  RescheduleSync(schedule, true, retry, 0);
  EXPECT_EQ(DailyTarget(schedule).hour, 23);
  EXPECT_EQ(DailyTarget(schedule).minute, 58);
  // Not again within the minute of the success.
  EXPECT_FALSE(IsSyncDue(schedule, MelsecSeries::Q, retry));
  KeepSyncBooks(schedule, {.day = 29, .hour = 23, .minute = 57}, 0);
  EXPECT_TRUE(IsSyncDue(schedule, MelsecSeries::Q, {.day = 29, .hour = 23, .minute = 58}));
}

TEST(MelEthClockSync, RetriesWrapAfterADay) {
  SyncSchedule schedule = Daily(8, 0, 1);
  for (int failures = 0; failures < 24 * 12 - 1; ++failures) RescheduleSync(schedule, false, {}, 0);
  EXPECT_EQ(schedule.retryHours, 23);
  EXPECT_EQ(schedule.retryMinutes, 55);
  RescheduleSync(schedule, false, {}, 0);
  EXPECT_EQ(schedule.retryHours, 0);
  EXPECT_EQ(schedule.retryMinutes, 0);
}

TEST(MelEthClockSync, TheFourWritesByteForByte) {
  const melsec::Mc3eRoute route{.network = 1, .pc = 2};
  const melsec::McClock clock{.year = 2026, .month = 3, .day = 4, .hour = 15, .minute = 6, .second = 7, .weekday = 3};
  const Bytes head{0x50, 0x00, 0x01, 0x02, 0xFF, 0x03, 0x00};
  const auto expected = [&](std::initializer_list<std::uint8_t> rest) {
    Bytes frame = head;
    frame.insert(frame.end(), rest);
    return frame;
  };
  EXPECT_EQ(SyncStepRequest(0, route, clock).bytes,
            expected({0x0D, 0x00, 0x00, 0x00, 0x01, 0x14, 0x01, 0x00, 0xD5, 0x00, 0x00, 0x91, 0x01, 0x00, 0x00}));
  EXPECT_EQ(SyncStepRequest(1, route, clock).bytes,
            expected({0x0D, 0x00, 0x00, 0x00, 0x01, 0x14, 0x01, 0x00, 0xD2, 0x00, 0x00, 0x91, 0x01, 0x00, 0x00}));
  EXPECT_EQ(SyncStepRequest(2, route, clock).bytes,
            expected({0x14, 0x00, 0x00, 0x00, 0x01, 0x14, 0x00, 0x00, 0xD2, 0x00, 0x00,
                      0xA9, 0x04, 0x00, 0x03, 0x26, 0x15, 0x04, 0x07, 0x06, 0x03, 0x20}));
  EXPECT_EQ(SyncStepRequest(3, route, clock).bytes,
            expected({0x0D, 0x00, 0x00, 0x00, 0x01, 0x14, 0x01, 0x00, 0xD2, 0x00, 0x00, 0x91, 0x01, 0x00, 0x10}));
  EXPECT_EQ(SyncStepRequest(0, route, clock).bytes.size(), 22u);
  EXPECT_EQ(SyncStepRequest(2, route, clock).bytes.size(), 29u);
}

}  // namespace
}  // namespace nx::mitsubishi::mel_eth
