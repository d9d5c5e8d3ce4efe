#include "drivers/mitsubishi/mel_eth/clock_sync.h"

#include <array>

namespace nx::mitsubishi::mel_eth {
namespace {

constexpr std::uint32_t kMsPerMinute = 60'000;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr std::uint8_t kSmCode = 0x91;
constexpr std::uint8_t kSdCode = 0xA9;
// The special relays and registers of the PLC's clock: SM213 and SM210 cleared, the time into
// SD210-SD213, then SM210 set.
constexpr std::uint32_t kFirstRelay = 213;
constexpr std::uint32_t kClockRelay = 210;
constexpr std::uint32_t kClockRegister = 210;
constexpr std::uint16_t kClockWords = 4;
constexpr std::uint8_t kOff = 0x00;
constexpr std::uint8_t kOn = 0x10;

}  // namespace

ClockReading DailyTarget(const SyncSchedule& schedule) {
  const int minutes = schedule.minute + schedule.retryMinutes;
  ClockReading target;
  target.minute = minutes % kMinutesPerHour;
  target.hour = (schedule.hour + schedule.retryHours + minutes / kMinutesPerHour) % kHoursPerDay;
  return target;
}

bool IsSyncDue(const SyncSchedule& schedule, MelsecSeries series, const ClockReading& now) {
  if (series != MelsecSeries::Q) return false;
  switch (schedule.method) {
    case SyncMethod::Interval:
      return schedule.remainingMs == 0;
    case SyncMethod::Absolute: {
      const ClockReading target = DailyTarget(schedule);
      if (now.hour != target.hour || now.minute != target.minute) return false;
      const ClockReading& last = schedule.lastCheck;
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

melsec::McRequest SyncStepRequest(int step, const melsec::Mc3eRoute& route, const melsec::McClock& clock) {
  using melsec::McUnits;
  switch (step) {
    case 0:
      return melsec::Mc3eWrite(route, kFirstRelay, kSmCode, McUnits::Bits, 1, std::array{kOff});
    case 1:
      return melsec::Mc3eWrite(route, kClockRelay, kSmCode, McUnits::Bits, 1, std::array{kOff});
    case 2:
      return melsec::Mc3eWrite(route, kClockRegister, kSdCode, McUnits::Words, kClockWords, melsec::McClockData(clock));
    default:
      return melsec::Mc3eWrite(route, kClockRelay, kSmCode, McUnits::Bits, 1, std::array{kOn});
  }
}

}  // namespace nx::mitsubishi::mel_eth
