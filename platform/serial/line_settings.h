// Applying and reading a terminal device's line settings (raw mode, any baud rate).
// Internal to the serial port.
#pragma once

#include "platform/serial/serial_settings.h"

namespace nx::serial::detail {

// Puts the device into raw mode with the given settings; returns 0 or an errno value
// (EINVAL for settings out of range). A device that forces its own character format (a
// pseudo-terminal is always 8 bits without parity) keeps it without failing.
int ApplyLineSettings(int fd, const PortSettings& settings);

// Returns 0 or an errno value.
int ReadLineSettings(int fd, PortSettings& settings);

}  // namespace nx::serial::detail
