// The 3964R driver's one model, "3964R": its record with the address hints of every row of
// the S5 address table, and the address limits (255 in every area).
#pragma once

#include "drivers/siemens/s5_common/s5_addresses.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::s5_3964r {

inline constexpr WCHAR kModelName[] = u"3964R";
inline constexpr int kMaxDevicesPerChannel = 30;
inline constexpr s5::S5Limits kLimits = {255, 255, 255, 255, 255, 255, 255};

const s5::S5AddressRules& AddressRules();

bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::s5_3964r
