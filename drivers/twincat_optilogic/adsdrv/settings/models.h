// The two device models of the ADS driver, their defaults and the address-help lines.
#pragma once

#include <string_view>

#include "platform/win/types.h"

class CModelInfo;

namespace nx::adsdrv {

inline constexpr int kModelCount = 2;
// Symbolic access by name and handle.
inline constexpr int kModelTwinCatPlc = 0;
// Index group and offset from the symbol file.
inline constexpr int kModelBcBx = 1;

// The model's index for its name (any case), or -1.
int ModelIndex(std::u16string_view name);
// The name of model `index` (0 or 1); empty for any other.
const WCHAR* ModelName(int index);
// The model record the server shows: name, a string device ID with its default, the device
// limit, the address hints, the request time-out and attempts.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::adsdrv
