// The AMS address every ADS call of a device goes to: the six numbers of its Net ID (the
// device ID) and the ADS port of its settings, as the library takes them (8 bytes, the port
// little-endian).
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/types.h"

class CDevice;

namespace nx::adsdrv {

using AmsAddressBytes = std::array<std::uint8_t, 8>;

// Each digit of the ID's first 32 characters adds to the current number (number * 10 + digit,
// modulo 256) and each '.' moves to the next; the server lets only valid Net IDs through.
AmsAddressBytes AmsAddressOf(const WCHAR* deviceId, WORD port);
// The device's ID and the port of its settings.
AmsAddressBytes AmsAddressOf(CDevice& device);

}  // namespace nx::adsdrv
