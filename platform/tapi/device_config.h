// The device configuration of a modem line as lineGetDevConfigW gives it: the serial line
// settings to the modem and how long a dial may take. 16 bytes, little-endian: version (4,
// 1), baud rate (4), data bits (1), parity (1, 0 none .. 4 space), stop bits (1, 0 one,
// 1 one and a half, 2 two), flow control (1, bit 0 RTS/CTS, bit 1 XON/XOFF), dial time-out in
// seconds (4, 1 to 255).
#pragma once

#include <optional>
#include <vector>

#include "platform/serial/serial_settings.h"
#include "platform/win/types.h"

namespace nx::tapi {

struct ModemDeviceConfig {
  serial::PortSettings port;
  DWORD dialTimeoutSeconds = 60;
};

inline constexpr DWORD kDeviceConfigSize = 16;

std::vector<BYTE> EncodeDeviceConfig(const ModemDeviceConfig& config);
// Nothing for bytes that are not a configuration of this form.
std::optional<ModemDeviceConfig> DecodeDeviceConfig(const BYTE* bytes, DWORD size);

}  // namespace nx::tapi
