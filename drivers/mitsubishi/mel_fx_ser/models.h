// The FX programming-port driver's five models, "FX", "FX0", "FX0N", "FX2N" and "FX3U", each
// one controller: one PLC a device (the port has no station number), at most 100 devices a
// channel, and the address hints of the devices the controller has.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "drivers/mitsubishi/common/fx_models.h"

class CModelInfo;

namespace nx::mitsubishi::fx_ser {

inline constexpr std::array<std::u16string_view, 5> kModelNames{u"FX", u"FX0", u"FX0N", u"FX2N", u"FX3U"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// The index of the model named `name` in any case; -1 when none is.
int FxModelIndex(std::u16string_view name);

// The controller of a model index; nothing for an index of no model.
std::optional<FxController> FxControllerOf(int model);

// The larger controllers take the extended commands ('E' and five-digit addresses).
bool UsesExtendedCommands(FxController controller);

// The model's record with its hints; false for an index of no model.
bool FillFxModelInfo(int index, CModelInfo& info);

}  // namespace nx::mitsubishi::fx_ser
