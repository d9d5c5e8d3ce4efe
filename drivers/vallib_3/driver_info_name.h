// Puts a name into one of the information block's name fields (the driver's or its
// family's): cut to the field and always terminated; null gives an empty name.
#pragma once

#include <cstddef>

#include "common/contract/driver_info.h"
#include "platform/win/types.h"

inline void SetDriverInfoName(WCHAR (&field)[kDriverNameUnits], const WCHAR* name) {
  std::size_t units = 0;
  for (; name != nullptr && name[units] != 0 && units + 1 < kDriverNameUnits; ++units) field[units] = name[units];
  field[units] = 0;
}
