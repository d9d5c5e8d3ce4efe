// The tag addresses of the CNC Ethernet driver: the MELSEC address design over the CNC's 27
// devices, with "." as the only separator, no "L" suffix, no special or read-only ranges, and
// one maximum per device. The index of a device in the CNC table is its device number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "drivers/mitsubishi/common/melsec_address.h"

namespace nx::mitsubishi::mel_cnc_eth {

inline constexpr int kCncDeviceCount = 27;

struct CncDevice {
  int melsec;  // the device of the MELSEC table (name, base, default type, 3E code)
  std::int32_t highest;
};

const CncDevice& CncDeviceAt(int index);
// The CNC index of a MELSEC device, or nothing where the CNC lacks it.
std::optional<int> CncIndexOf(int melsecDevice);

// Checks `text` as `CheckMelsecAddress` does, with the CNC's devices and rules.
int CheckCncAddress(std::u16string_view text, int& dataType, int& access, MelsecAddress& address);

}  // namespace nx::mitsubishi::mel_cnc_eth
