/*
 * Derives what a serial session needs from the channel's parameters: line settings, control line
 * modes, device name and the times that bound writes and breaks. The functions keep no state and
 * touch no port.
 */
#include "drivers/vallib_3/ports/serial_setup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/serial/serial_port.h"

_tagCOMPARAMS NormalizedParams(const _tagCOMPARAMS& params) {
  _tagCOMPARAMS normalized = params;
  switch (params.cParity) {
    case 'n':
    case 'o':
    case 'e':
      normalized.cParity = static_cast<char>(std::toupper(static_cast<unsigned char>(params.cParity)));
      break;
    default:
      break;
  }
  return normalized;
}

SerialLineSetup LineSetupOf(const _tagCOMPARAMS& params) {
  using nx::serial::Parity;
  using nx::serial::StopBits;
  // Normalized first, since a lower-case 'n' would otherwise fall through to even parity below.
  const char parity = NormalizedParams(params).cParity;
  SerialLineSetup setup;
  setup.settings.baudRate = params.dwBaudRate;
  setup.settings.dataBits = static_cast<BYTE>(params.nDataBits);
  setup.settings.parity = parity == 'N' ? Parity::None : parity == 'O' ? Parity::Odd : Parity::Even;
  setup.settings.stopBits = params.nStopBits == 1 ? StopBits::One : StopBits::Two;
  switch (params.dwFlowControl) {
    case kFlowDtr:
      setup.dtr = LineControl::Enabled;
      break;
    case kFlowRts:
      setup.rts = LineControl::Toggle;
      break;
    case kFlowRtsDtr:
      setup.dtr = LineControl::Enabled;
      setup.rts = LineControl::Toggle;
      break;
    case kFlowRtsAlways:
      setup.dtr = LineControl::Enabled;
      setup.rts = LineControl::Enabled;
      break;
    // Other flow control values leave both lines Disabled, the defaults of SerialLineSetup.
    default:
      break;
  }
  return setup;
}

std::string ComDeviceName(LONG port) {
  const std::string name = "COM" + std::to_string(port);
  // Windows accepts the bare name only for COM1 to COM9; higher numbers need the device prefix.
  return port > 9 ? "\\\\.\\" + name : name;
}

double CharTimeMs(const _tagCOMPARAMS& params) {
  // Avoids a division by zero and still gives callers a usable time.
  if (params.dwBaudRate == 0) return 1.0;
  const bool parity = NormalizedParams(params).cParity != 'N';
  const int bits = params.nDataBits + 1 + (parity ? 1 : 0) + (params.nStopBits > 1 ? 1 : 0);
  return bits * 1000.0 / params.dwBaudRate;
}

DWORD BreakLengthMs(double charTimeMs, DWORD characters) {
  constexpr double kStep = 10.0;
  const double whole = std::ceil(charTimeMs * characters);
  // At 1 ms a character, 25 characters become 30 ms and 3 characters become 10. The cap is applied
  // last, so it wins over the rounding.
  const double rounded = std::max(kStep, std::ceil(whole / kStep) * kStep);
  return static_cast<DWORD>(std::min(rounded, static_cast<double>(nx::serial::SerialPort::kLongestBreakMs)));
}
