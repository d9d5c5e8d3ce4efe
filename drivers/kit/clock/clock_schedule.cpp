/*
 * Works out when a device's clock is next to be set and moves that moment after each attempt. The
 * state between calls is in the caller's SyncSchedule: the interval method lives on remainingMs
 * and lastTick, the daily one on lastCheck, lastSuccessDay and the retry fields. A check asks
 * IsSyncDue first and then calls either KeepSyncBooks or RescheduleSync. That order matters on the
 * daily schedule, because KeepSyncBooks overwrites the lastCheck that IsSyncDue compares with.
 */
#include "drivers/kit/clock/clock_schedule.h"

#include "platform/win/time.h"

namespace nx::kit {
namespace {

constexpr std::uint32_t kMsPerMinute = 60'000;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;

}  // namespace

ClockReading LocalReading() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {.day = now.wDay, .hour = now.wHour, .minute = now.wMinute};
}

SyncSchedule NewSchedule(const SyncSettings& settings, int lastSuccessDay, const ClockReading& now,
                         std::uint32_t tick) {
  SyncSchedule schedule;
  FollowSettings(schedule, settings);
  schedule.lastCheck = now;
  // Adding 23 modulo 24 steps back an hour without going negative (0 becomes 23). The last check
  // then lies outside the current minute, so a schedule made at 14:00 for 14:00 is still due.
  schedule.lastCheck.hour = (now.hour + kHoursPerDay - 1) % kHoursPerDay;
  schedule.lastSuccessDay = lastSuccessDay;
  schedule.lastTick = tick;
  return schedule;
}

void FollowSettings(SyncSchedule& schedule, const SyncSettings& settings) {
  if (schedule.method == settings.method && schedule.intervalMinutes == settings.intervalMinutes &&
      schedule.hour == settings.hour && schedule.minute == settings.minute) {
    return;
  }
  schedule.method = settings.method;
  schedule.intervalMinutes = settings.intervalMinutes;
  schedule.hour = settings.hour;
  schedule.minute = settings.minute;
  // Zero makes a changed interval due at the next check instead of letting the old countdown run
  // out.
  schedule.remainingMs = 0;
  schedule.retryMinutes = 0;
  schedule.retryHours = 0;
}

ClockReading DailyTarget(const SyncSchedule& schedule) {
  // 23:58 with 15 retry minutes gives 73: minute 13, one hour carried, and hour 24 wraps to 0. The
  // target's day keeps its default and is not compared.
  const int minutes = schedule.minute + schedule.retryMinutes;
  ClockReading target;
  target.minute = minutes % kMinutesPerHour;
  target.hour = (schedule.hour + schedule.retryHours + minutes / kMinutesPerHour) % kHoursPerDay;
  return target;
}

bool IsSyncDue(const SyncSchedule& schedule, const ClockReading& now) {
  switch (schedule.method) {
    case SyncMethod::Interval:
      return schedule.remainingMs == 0;
    case SyncMethod::Absolute: {
      const ClockReading target = DailyTarget(schedule);
      if (now.hour != target.hour || now.minute != target.minute) return false;
      const ClockReading& last = schedule.lastCheck;
      // Within the target minute a check is refused only if the previous one also fell in it, on
      // the day of the last success.
      return last.hour != target.hour || last.minute != target.minute || last.day != schedule.lastSuccessDay;
    }
    case SyncMethod::Disabled:
      break;
  }
  return false;
}

void KeepSyncBooks(SyncSchedule& schedule, const ClockReading& now, std::uint32_t tick) {
  if (schedule.method == SyncMethod::Interval) {
    if (schedule.remainingMs > 0) {
      // Unsigned subtraction stays right when the tick wraps. The comparison below stops the
      // countdown at 0, where a plain subtraction would wrap to a huge wait.
      const std::uint32_t elapsed = tick - schedule.lastTick;
      schedule.remainingMs = elapsed >= schedule.remainingMs ? 0 : schedule.remainingMs - elapsed;
    }
    schedule.lastTick = tick;
  } else if (schedule.method == SyncMethod::Absolute) {
    schedule.lastCheck = now;
  }
}

void RescheduleSync(SyncSchedule& schedule, bool succeeded, const ClockReading& now, std::uint32_t tick) {
  if (schedule.method == SyncMethod::Interval) {
    // The longest interval, 1440 minutes, is 86,400,000 ms and fits 32 bits.
    schedule.remainingMs = (succeeded ? schedule.intervalMinutes : kRetryMinutes) * kMsPerMinute;
    schedule.lastTick = tick;
    return;
  }
  if (schedule.method != SyncMethod::Absolute) return;
  if (succeeded) {
    schedule.lastCheck = now;
    schedule.lastSuccessDay = now.day;
    schedule.retryMinutes = 0;
    schedule.retryHours = 0;
    return;
  }
  // Retries add to the chosen time, not to the time of the failure; at 55 + 5 the minutes return
  // to 0 and an hour is carried.
  schedule.retryMinutes = static_cast<std::uint16_t>(schedule.retryMinutes + kRetryMinutes);
  if (schedule.retryMinutes >= kMinutesPerHour) {
    schedule.retryMinutes = static_cast<std::uint16_t>(schedule.retryMinutes - kMinutesPerHour);
    ++schedule.retryHours;
  }
  if (schedule.retryHours >= kHoursPerDay) {
    schedule.retryMinutes = 0;
    schedule.retryHours = 0;
  }
}

}  // namespace nx::kit
