// The ROC driver's models (the FloBoss and ROC300 units), the flag bits the point tables test
// for each, the parameters some models lack, and the tables of the driver's data file.
#pragma once

#include <span>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "platform/win/types.h"

class CModelInfo;

namespace nx::roc_ser {

inline constexpr int kModelCount = 8;

// The model's name at `index` (null outside 0-7) and its flag bits (-1 outside).
const WCHAR* ModelName(int index);
int ModelFlags(int index);
// The index of the model named `name`, case ignored; -1 for none.
int ModelIndex(const WCHAR* name);
// The flag bits of the model named `name`; -1 for none of the driver's.
int FlagsOfModel(const WCHAR* name);

// The tables of the data file built into the driver, loaded and checked at the first use (a
// refused line is logged with its number and reason, the rest kept).
const roc::PointTables& Tables();
// The tables of a data file's text; what the loader refused is logged as coming from `name`.
roc::LoadedTables LoadAndTell(std::string_view text, const WCHAR* name);

// What an address of a device of the model with `flags` is checked against.
roc::AddressRules RulesFor(int flags);

// The model record: numeric IDs 1-255 (1 by default), 32 devices, a 3000 ms request time-out
// and the model's address hints.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::roc_ser
