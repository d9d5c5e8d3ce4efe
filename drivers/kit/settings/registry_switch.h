// A driver's registry value read as a switch: on when it is positive as a signed number, off at
// 0 and below (the value clamped to 0-1), so that a value stored as -1 reads as off.
#pragma once

#include <cstdint>

#include "drivers/vallib_3/services.h"

namespace nx::kit {

inline bool RegistrySwitch(const WCHAR* name, DWORD defaultValue) {
  return static_cast<std::int32_t>(FwReadRegistryDword(name, defaultValue)) > 0;
}

}  // namespace nx::kit
