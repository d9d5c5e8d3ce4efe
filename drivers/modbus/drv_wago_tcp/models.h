// The driver's models: WAGO 750-842 and 750-342 couplers.
#pragma once

#include <array>
#include <string_view>

namespace nx::wago {

inline constexpr std::array<std::u16string_view, 2> kModelNames{u"750-842", u"750-342"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());
inline constexpr int kMaxDevicesPerChannel = 8192;

// The index of the model named `name`; the name of older projects, "WAGO", is the first
// model. -1 for any other name.
int ModelIndex(std::u16string_view name);

}  // namespace nx::wago
