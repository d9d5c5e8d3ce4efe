// Device IDs that are the device's IPv4 address: four decimal parts of one to three digits,
// each at most 255, separated by '.', with spaces allowed around the parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drivers/kit/text/device_id.h"

class CString;

namespace nx::modbus {

// The address in host byte order; nothing for any other text (a part above 255 included).
std::optional<std::uint32_t> ParseIpv4DeviceId(std::u16string_view text);

// An address a device can have: neither all parts 0 nor all parts 255.
inline bool IsDeviceAddress(std::uint32_t address) { return kit::IsHostAddress(address); }

// The normal form "a.b.c.d".
std::u16string FormatIpv4DeviceId(std::uint32_t address);

// drv_IsDeviceIDValid of a driver whose device IDs are the device's address: true, and the ID in
// its normal form, when the text is an address a device can have.
bool NormalizeIpv4DeviceId(CString& deviceId);

}  // namespace nx::modbus
