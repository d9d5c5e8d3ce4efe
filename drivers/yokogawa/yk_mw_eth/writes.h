// The bytes of an MW100 write by its write command, each ending with CR LF: an alarm set point
// ("SA"), communication data ("CM C0"), math control ("EX"), operation mode ("DS"), the alarm
// acknowledge ("AK 0"), the error display cleared ("CE0"), a command as written (refused where
// it holds CR or LF), the clock set to the PC's ("SD"), an analog or pulse-width output ("SP")
// and a digital output ("VD"). Values in a channel's units are truncated to its decimal places.
#pragma once

#include <optional>
#include <string>

#include "drivers/protocols/yokogawa/mw_unit.h"

class CScanTag;

namespace nx::yokogawa::yk_mw_eth {

enum MwWrite : int {
  kWriteSetpoint = 0,
  kWriteCommData = 1,
  kWriteMathControl = 2,
  kWriteOperation = 3,
  kWriteAlarmReset = 5,
  kWriteClearError = 6,
  kWriteCommand = 7,
  kWriteReset = 8,
  kWriteSetTime = 9,
  kWriteOutput = 10,
  kWriteDigitalOutput = 11,
};

// The most a command written as it stands may take.
inline constexpr std::size_t kCommandBytes = 2048;

// Nothing where the value will not make the command.
std::optional<std::string> MwWriteBytes(const CScanTag& record, const mw::MwUnit& unit);

// "SD" and the PC's local time "yy/mm/dd,HH:MM:SS".
std::string ClockLine();

}  // namespace nx::yokogawa::yk_mw_eth
