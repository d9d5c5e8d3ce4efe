// The MW100 driver's tag addresses: the check of drv_IsAddressValid over the driver's tables
// (measuring channels CH001 to CH060 and math channels CHA001 to CHA300 with their suffixes,
// communication data CD001 to CD300 and the unit's items), what a valid address names, the block
// kind that serves it and the write command that writes it, and the canonical text it is kept as
// (three-digit channel numbers: "CH001.alarm2", "CHA005.AlarmType1.String").
#pragma once

#include <string>
#include <string_view>

namespace nx::yokogawa::yk_mw_eth {

inline constexpr int kLevels = 4;  // alarms and alarm set points of a channel

struct MwAddress {
  int prefixKind = -1;
  int suffixKind = -1;  // -1: the prefix takes no suffix
  int subKind = -1;
  int number = -1;  // the channel or item; -1: none ("CH.High")
  int level = -1;   // the alarm or alarm set point, 1 to 4
  int blockKind = -1;
  int writeCommand = -1;
  int dataType = -1;
  int access = 0;
};

// A check code of driver_hooks.h; the data type and access in and out, `address` filled when
// valid.
int CheckMwAddress(std::u16string_view text, int& dataType, int& access, MwAddress& address);

std::u16string CanonicalMwText(const MwAddress& address);

}  // namespace nx::yokogawa::yk_mw_eth
