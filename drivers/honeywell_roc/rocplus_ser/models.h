// The ROC Plus driver's models (ROC809, ROC827) as the server sees them, and the data files
// built into the driver: the point-type catalogue its addresses are checked against and the
// names of the alarm bytes' bits.
#pragma once

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "drivers/honeywell_roc/common/rocplus/bit_names.h"

class CModelInfo;

namespace nx::rocplus_ser {

// The data files built into the driver, loaded and checked at the first use (a refused line is
// logged with its number and reason, the rest kept).
const roc::PointTables& Catalogue();
const rocplus::BitNames& BitNames();

// The model's mask of the model named `name`; -1 for none of the driver's.
int MaskOfModel(const WCHAR* name);
// What an address of a device of the model of `mask` is checked against.
roc::AddressRules RulesFor(int mask);

// The model record: numeric IDs 1-255 (1 by default), 32 devices, a 3000 ms request time-out
// and the catalogue's address hints.
bool FillModelInfo(int index, CModelInfo& info);

}  // namespace nx::rocplus_ser
