// Device IDs and the model records of the simulation drivers: numeric IDs 1 to 999, one
// simulated device per ID and channel.
#pragma once

#include "platform/win/types.h"

class CModelInfo;

namespace nx::dbsim {

inline constexpr int kMinDeviceId = 1;
inline constexpr int kMaxDeviceId = 999;

// Valid when the text's leading decimal number (as _wtoi reads it) is 1 to 999.
bool IsDeviceIdValid(const WCHAR* id);

// Name, numeric IDs 1 to 999 (default 1) and 999 devices per channel.
void FillModelRecord(CModelInfo& info, const WCHAR* modelName);

}  // namespace nx::dbsim
