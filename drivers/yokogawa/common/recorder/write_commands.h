// The writes of the recorder drivers: the numbers of the write commands in the address tables,
// which of them need the administrator level or the math option, and the bytes of a write
// from the tag's value (a setpoint and a high channel in the channel's raw units, a text
// refused where it holds a line end).
#pragma once

#include <optional>
#include <string>

#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"

class CScanTag;

namespace nx::yokogawa::recorder {

// The write commands by their number in the address tables.
enum WriteCommandNumber : int {
  kWriteSetpoint = 0,
  kWriteCommData = 1,
  kWriteMathControl = 2,
  kWriteAlarmReset = 3,
  kWriteCommand = 4,
  kWriteReset = 5,
  kWritePreScreen = 6,
  kWriteSetTime = 7,
  kWriteHighChannel = 8,
  kWriteDisplayRate = 9,
  kWriteMessage = 10,
  kWriteMessageScreen = 11,
  kWriteBatch = 12,
  kWriteNormalMode = 13,
  kWriteClearMode = 15,
};

bool NeedsAdmin(int command);
bool NeedsMath(int command);

// The PC's clock now, as the clock set takes it.
ClockTime LocalClock();

// The bytes of the record's write; nothing for a value no command can carry.
std::optional<std::string> WriteCommand(const CScanTag& record, int command, const RecorderConfiguration& config);

}  // namespace nx::yokogawa::recorder
