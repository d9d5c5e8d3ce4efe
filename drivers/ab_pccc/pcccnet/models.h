// The Ethernet PCCC driver's two models, its limits and the model lookup.
#pragma once

#include <array>
#include <string_view>

namespace nx::pcccnet {

inline constexpr int kModelSlc = 0;
inline constexpr int kModelPlc5 = 1;
inline constexpr std::array<std::u16string_view, 2> kModelNames{u"SLC 5/05 Open", u"PLC-5 Family"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMaxDevicesPerModel = 1024;
inline constexpr int kMaxChannels = 256;

// The index of the model whose name equals `name` in any case; -1 when none does.
int ModelIndex(std::u16string_view name);

}  // namespace nx::pcccnet
