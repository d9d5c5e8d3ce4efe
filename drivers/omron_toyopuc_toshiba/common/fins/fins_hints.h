// The hint lines of a FINS model record: one group per area of the model's family that the
// model has, in the family's order, each line a range of addresses with a data type.
#pragma once

#include "drivers/omron_toyopuc_toshiba/common/fins/fins_areas.h"

class CModelInfo;

namespace nx::omron {

void AddFinsHints(const FinsDialect& dialect, const FinsModel& model, CModelInfo& info);

// Name, ID kind, device limit, default ID and hints of the dialect's model `index`; false when
// there is no such model.
bool FillFinsModelInfo(const FinsDialect& dialect, int index, const WCHAR* defaultId, CModelInfo& info);

}  // namespace nx::omron
