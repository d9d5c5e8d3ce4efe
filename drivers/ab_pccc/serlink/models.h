// The serial driver's eight controller models (their indexes are the address rules' model
// numbers) and what each tells the server about its devices.
#pragma once

#include <array>
#include <string_view>

class CModelInfo;

namespace nx::serlink {

inline constexpr int kModelMicroLogix = 0;
inline constexpr int kModelSlcFixed = 1;
inline constexpr int kModelPlc5 = 7;
inline constexpr std::array<std::u16string_view, 8> kModelNames{
    u"Micrologix", u"SLC 500 Fixed I/O", u"SLC 5/01", u"SLC 5/02", u"SLC 5/03", u"SLC 5/04", u"SLC 5/05", u"PLC-5"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMaxDeviceId = 255;
inline constexpr int kMaxDevicesPerModel = 256;

// The index of the model whose name equals `name` in any case; -1 when none does.
int ModelIndex(std::u16string_view name);

// The SLC models that address their I/O by slot (5/01 to 5/05).
inline bool IsSlcModular(int model) { return model >= 2 && model <= 6; }
inline bool IsMicroLogix(int model) { return model == kModelMicroLogix; }
inline bool IsPlc5(int model) { return model == kModelPlc5; }

// The model's record: its name and its numeric device IDs 0-255.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::serlink
