// The FX Net driver's six models, each an FX controller on the computer link: "FX", "FX2C",
// "FX0N", "FX2N", "FX Open" and "FX3U"; station numbers 0-15, sixteen devices a channel, and
// the address hints of each model's devices.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "drivers/mitsubishi/common/fx_models.h"

class CModelInfo;

namespace nx::mitsubishi {

inline constexpr std::array<std::u16string_view, 6> kFxNetModelNames{u"FX",   u"FX2C",    u"FX0N",
                                                                     u"FX2N", u"FX Open", u"FX3U"};
inline constexpr int kFxNetModelCount = static_cast<int>(kFxNetModelNames.size());
inline constexpr int kFxNetHighestStation = 15;

// The index of the model named `name` in any case; -1 when none is.
int FxNetModelIndex(std::u16string_view name);

// The controller of a model; nothing for an index of no model.
std::optional<FxController> FxNetController(int model);

// The model's record with the hints of its devices; false for an index of no model.
bool FillFxNetModelInfo(int index, CModelInfo& info);

// The device ID: a station number 0-15, in decimal.
bool IsValidFxNetStation(std::u16string_view id);

}  // namespace nx::mitsubishi
