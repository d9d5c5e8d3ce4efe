// The bytes of a CX write from the tag's address and value: the recorder protocol's commands
// where the DX shares them (alarm set points, communication data, math control, alarm reset, a
// command as written, the pre-screen, the clock set) and the CX's own (loop set points, PID
// parameters, loop alarm set points, operation modes, outputs, digital outputs, relays and
// switches, ramp rates). A value scaled to the item's decimals is rounded to the nearest whole
// number. Nothing where the command cannot be made: a value beyond what the command carries, a
// text holding CR or LF, a set point or PID parameter without its number while the loop's
// current one is not known.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/yokogawa/yk_cx_eth/device_data.h"
#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"

namespace nx::yokogawa::yk_cx_eth {

// The value written: its number (a Boolean as 1 or 0) and, for a command, its text.
struct WrittenValue {
  double number = 0;
  std::string_view text;
};

std::optional<std::string> CxWriteCommand(const CxTagFields& tag, const WrittenValue& value, const DeviceData& data,
                                          const ClockTime& now);

}  // namespace nx::yokogawa::yk_cx_eth
