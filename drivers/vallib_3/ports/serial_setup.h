// What a channel's serial parameters ask of the line: the character format and speed, and
// how the port drives DTR and RTS. Also the port's device name and its character time.
#pragma once

#include <string>

#include "common/contract/com_params.h"
#include "platform/serial/serial_settings.h"

// How a modem control line is driven: held low, held high, or raised while a frame is
// sent (RTS only).
enum class LineControl { Disabled, Enabled, Toggle };

struct SerialLineSetup {
  nx::serial::PortSettings settings;  // no hardware or XON/XOFF flow control
  LineControl dtr = LineControl::Disabled;
  LineControl rts = LineControl::Disabled;
  bool operator==(const SerialLineSetup&) const = default;
};

// The parameters with the parity letters 'n', 'o' and 'e' in upper case.
_tagCOMPARAMS NormalizedParams(const _tagCOMPARAMS& params);

// Parity 'N' none, 'O' odd, any other letter even; one stop bit for 1, else two. DTR is
// enabled for flow control DTR, RTS and DTR, and RTS always; RTS toggles for flow control
// RTS and RTS and DTR, is enabled for RTS always and disabled otherwise (RTS manual: the
// driver raises and drops it itself).
SerialLineSetup LineSetupOf(const _tagCOMPARAMS& params);

// "COM3" for ports 1 to 9, the long form "\\.\COM12" from port 10 on.
std::string ComDeviceName(LONG port);

// The time of one character in ms: data bits, a start bit, a parity bit when parity is on
// and a second stop bit when there is more than one, at the baud rate; 1.0 without a rate.
double CharTimeMs(const _tagCOMPARAMS& params);

// The length in ms of a break of `characters` character times: rounded up to a whole ms,
// at least 10 ms, and up to a multiple of 10 ms; no longer than the longest break a port
// holds.
DWORD BreakLengthMs(double charTimeMs, DWORD characters);
