// What a serial session does with the line errors it takes from its port before each read
// and each write: the text of the report (message 2002) and whether the received bytes go.
#pragma once

#include <string>

#include "platform/serial/serial_port.h"

// Seven positions, in order 'B' break, 'F' framing error, 'E' I/O error, 'O' overrun,
// 'R' receive buffer overflow, 'P' parity error, 'T' transmit buffer full; '*' where absent.
// The line reports no I/O errors or full transmit buffers apart, so 'E' and 'T' stay '*'.
std::u16string LineErrorFlags(const nx::serial::LineErrors& errors);

struct LineErrorStep {
  bool report = false;  // log 2002 with `flags`
  bool purge = false;   // discard the received bytes
  std::u16string flags;
};

// Without errors nothing happens. With errors: a report when the channel asks for reports,
// and a purge of the receive queue when the caller asks for one (a read, unless the driver's
// AcceptErrorPackets setting keeps the bytes).
LineErrorStep PlanLineErrorStep(const nx::serial::LineErrors& errors, bool reportErrors, bool purgeOnError);
