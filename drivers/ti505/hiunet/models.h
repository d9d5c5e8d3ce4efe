// The TIWAY driver's one model, "TIWAY Secondary": a secondary address 1 to 254 as its device
// ID, the address hints of every memory type and data type, and the adapter's system tags.
#pragma once

#include <string_view>

class CModelInfo;

namespace nx::ti505 {

inline constexpr std::u16string_view kTiwayModelName = u"TIWAY Secondary";
inline constexpr int kLowestSecondary = 1;
inline constexpr int kHighestSecondaryAddress = 254;

bool FillTiwayModelInfo(int index, CModelInfo& info);

// Whether the ID's leading decimal number is a secondary address.
bool IsTiwayDeviceId(std::u16string_view id);

}  // namespace nx::ti505
