// Setting a "Q Series" PLC's clock from the computer's local time on the kit's schedule
// (drivers/kit/clock), and the four 3E batch writes of one synchronisation (SM213 off, SM210
// off, the time into SD210-SD213, SM210 on).
#pragma once

#include <cstdint>

#include "drivers/kit/clock/clock_schedule.h"
#include "drivers/mitsubishi/common/melsec_devices.h"
#include "drivers/protocols/melsec/melsec_frames.h"

namespace nx::mitsubishi::mel_eth {

using kit::ClockReading;
using kit::DailyTarget;
using kit::KeepSyncBooks;
using kit::kMaxIntervalMinutes;
using kit::kMinIntervalMinutes;
using kit::kRetryMinutes;
using kit::RescheduleSync;
using kit::SyncMethod;
using kit::SyncSchedule;

// Whether the device is due now; only "Q Series" PLCs are set.
bool IsSyncDue(const SyncSchedule& schedule, MelsecSeries series, const ClockReading& now);

inline constexpr int kSyncSteps = 4;

// The 3E batch write of `step` (0 to 3) of a synchronisation to `route`, the clock taken at
// the time the frame is built.
melsec::McRequest SyncStepRequest(int step, const melsec::Mc3eRoute& route, const melsec::McClock& clock);

}  // namespace nx::mitsubishi::mel_eth
