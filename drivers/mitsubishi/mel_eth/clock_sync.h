// Setting a "Q Series" PLC's clock from the computer's local time, every n minutes or once a
// day at a fixed hour and minute: when a device is due, what is kept between checks, how a
// success or failure moves the next time, and the four 3E batch writes of one synchronisation
// (SM213 off, SM210 off, the time into SD210-SD213, SM210 on). A failure retries 5 minutes
// later; on the daily schedule the retries add up from the chosen time (23:58 failed three
// times is next tried at 00:13) until a success clears them.
#pragma once

#include <cstdint>

#include "drivers/mitsubishi/common/melsec_devices.h"
#include "drivers/protocols/melsec/melsec_frames.h"

namespace nx::mitsubishi::mel_eth {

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

// The schedule and its bookkeeping as the device settings keep them.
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

// The hour and minute of the next daily synchronisation: the chosen time plus the retries.
ClockReading DailyTarget(const SyncSchedule& schedule);

// Whether the device is due now; only "Q Series" PLCs are set.
bool IsSyncDue(const SyncSchedule& schedule, MelsecSeries series, const ClockReading& now);

// The bookkeeping of a check that found the device not due.
void KeepSyncBooks(SyncSchedule& schedule, const ClockReading& now, std::uint32_t tick);

// After a synchronisation ended (or could not start).
void RescheduleSync(SyncSchedule& schedule, bool succeeded, const ClockReading& now, std::uint32_t tick);

inline constexpr int kSyncSteps = 4;

// The 3E batch write of `step` (0 to 3) of a synchronisation to `route`, the clock taken at
// the time the frame is built.
melsec::McRequest SyncStepRequest(int step, const melsec::Mc3eRoute& route, const melsec::McClock& clock);

}  // namespace nx::mitsubishi::mel_eth
