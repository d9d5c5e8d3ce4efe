// The one model the driver serves, and what the server shows of it: numeric device IDs 1 to
// 247 and the address hints of its tables and parameter groups.
#pragma once

#include "platform/win/types.h"

class CModelInfo;

namespace nx::udc_ser {

inline constexpr const WCHAR kModelName[] = u"Honeywell UDC 3000/3300";
inline constexpr int kMinDeviceId = 1;
inline constexpr int kMaxDeviceId = 247;

// Whether the model name is the driver's, case ignored (null: a device without a model is
// taken as the driver's).
bool IsOwnModel(const WCHAR* name);

void FillModelInfo(CModelInfo& info);

}  // namespace nx::udc_ser
