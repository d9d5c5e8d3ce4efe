// The card driver's three models and the device-ID rule of its networks.
#pragma once

#include <array>
#include <string_view>

namespace nx::cardnet {

inline constexpr int kModelSlcModular = 0;
inline constexpr int kModelSlcFixed = 1;
inline constexpr int kModelPlc5 = 2;
inline constexpr std::array<std::u16string_view, 3> kModelNames{u"SLC 500 Modular I/O", u"SLC 500 Fixed I/O",
                                                                u"PLC-5 Family"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMaxDevicesPerModel = 1024;
inline constexpr int kMaxDeviceIdDhPlus = 63;
inline constexpr int kMaxDeviceIdDh485 = 31;

// The index of the model whose name equals `name` in any case; -1 when none does.
int ModelIndex(std::u16string_view name);

// Only the modular SLC addresses I/O by slot.
inline bool IsSlcModular(int model) { return model == kModelSlcModular; }
bool IsSlcModularModelName(std::u16string_view name);

}  // namespace nx::cardnet
