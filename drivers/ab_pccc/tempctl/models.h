// The temperature controller driver's five models: the standard TC8, TC16 and TC32 and the
// enhanced TC8 and TC16, their short names in the parameter table's model lists, and the
// renaming of the older model names that projects still hold.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class CModelInfo;

namespace nx::tempctl {

inline constexpr int kModelTc8 = 0;
inline constexpr int kModelTc16 = 1;
inline constexpr int kModelTc32 = 2;
inline constexpr int kModelTc8Enhanced = 3;
inline constexpr int kModelTc16Enhanced = 4;
inline constexpr std::array<std::u16string_view, 5> kModelNames{u"900-TC8", u"900-TC16", u"900-TC32",
                                                                u"900-TC8 Enhanced", u"900-TC16 Enhanced"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMaxDeviceId = 99;
inline constexpr int kMaxDevicesPerChannel = 31;

// A set of models, one bit per model index (the parameter table's model lists).
using ModelSet = std::uint8_t;
constexpr ModelSet ModelBit(int model) { return static_cast<ModelSet>(1u << model); }
inline constexpr ModelSet kNoModel = 0;
inline constexpr ModelSet kEnhanced = ModelBit(kModelTc8Enhanced) | ModelBit(kModelTc16Enhanced);
inline constexpr ModelSet kTc8AndEnhanced = ModelBit(kModelTc8) | kEnhanced;
inline constexpr ModelSet kTc16AndEnhanced = ModelBit(kModelTc16) | kEnhanced;
inline constexpr ModelSet kAllButTc32 = ModelBit(kModelTc8) | ModelBit(kModelTc16) | kEnhanced;
inline constexpr ModelSet kAllModels = kAllButTc32 | ModelBit(kModelTc32);

constexpr bool HasModel(ModelSet models, int model) {
  return model >= 0 && model < kModelCount && (models & ModelBit(model)) != 0;
}
constexpr bool IsEnhanced(int model) { return HasModel(kEnhanced, model); }

// The index of the model named `name` in any case; -1 when none is.
int ModelIndex(std::u16string_view name);

// The current name of a model an older project names "A-B Bulletin 900-TC8", "-TC16" or
// "-TC32"; any other name as it is.
std::u16string_view NewModelName(std::u16string_view name);

// The model's record: its name, device IDs 0-99 (default 1), at most 31 devices, 3 attempts,
// request time-outs from 200 ms (default 1000 ms) and the address hints of its parameters.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::tempctl
