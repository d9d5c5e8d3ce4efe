// Setting a device's clock from the computer's clock on a schedule: every n minutes, or once a
// day at a fixed hour and minute of local time. What is kept between checks, when a device is
// due, and how a success or a failure moves the next time: a failure retries 5 minutes later;
// on the daily schedule the retries add up from the chosen time (23:58 failed three times is
// next tried at 00:13) until a success clears them, and a day of retries clears them too.
//
// A driver keeps one schedule a device, asks IsSyncDue before the device's requests (or as it
// visits its devices), keeps the books of a check that found nothing due, and reschedules once
// a synchronisation ended. The tick is the 32-bit millisecond tick (wraps are no fault).
#pragma once

#include <cstdint>

namespace nx::kit {

enum class SyncMethod : std::uint32_t { Disabled = 0, Interval = 1, Absolute = 2 };

inline constexpr std::uint32_t kMinIntervalMinutes = 5;
inline constexpr std::uint32_t kMaxIntervalMinutes = 1440;
inline constexpr std::uint32_t kRetryMinutes = 5;

// A local time as far as the schedule looks at it: the day of the month, hour and minute.
struct ClockReading {
  int day = 1;
  int hour = 0;
  int minute = 0;
};

// The schedule and its bookkeeping.
struct SyncSchedule {
  SyncMethod method = SyncMethod::Disabled;
  std::uint32_t intervalMinutes = kMinIntervalMinutes;
  std::uint32_t remainingMs = 0;  // until the next interval synchronisation
  std::uint32_t lastTick = 0;
  int hour = 0;  // of the daily synchronisation
  int minute = 0;
  int lastSuccessDay = 1;
  ClockReading lastCheck;
  std::uint16_t retryMinutes = 0;
  std::uint16_t retryHours = 0;
};

// What the device's settings say of its schedule.
struct SyncSettings {
  SyncMethod method = SyncMethod::Disabled;
  std::uint32_t intervalMinutes = kMinIntervalMinutes;
  int hour = 0;
  int minute = 0;
};

// The local time now (the installed wall clock's), as the schedule reads it.
ClockReading LocalReading();

// A new schedule of a device: the interval is due at once, a daily time when the clock first
// reaches it (the last check an hour back), `lastSuccessDay` the day of the last good daily one.
SyncSchedule NewSchedule(const SyncSettings& settings, int lastSuccessDay, const ClockReading& now, std::uint32_t tick);
// The schedule after the settings changed (a page): a new method or time starts it afresh,
// its retries cleared; unchanged settings leave it as it is.
void FollowSettings(SyncSchedule& schedule, const SyncSettings& settings);

// The hour and minute of the next daily synchronisation: the chosen time plus the retries.
ClockReading DailyTarget(const SyncSchedule& schedule);

// Whether the device is due now.
bool IsSyncDue(const SyncSchedule& schedule, const ClockReading& now);

// The bookkeeping of a check that found the device not due.
void KeepSyncBooks(SyncSchedule& schedule, const ClockReading& now, std::uint32_t tick);

// After a synchronisation ended (or one attempt of it failed).
void RescheduleSync(SyncSchedule& schedule, bool succeeded, const ClockReading& now, std::uint32_t tick);

}  // namespace nx::kit
