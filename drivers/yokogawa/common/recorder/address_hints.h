// The address hints of a recorder model: one line for each address form of the driver's tables
// in table order, with the channel ranges, items and groups of the model, each line with the
// display name of its row's default data type and whether the row may be written.
#pragma once

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

class CModelInfo;

namespace nx::yokogawa::recorder {

void AddRecorderHints(CModelInfo& info, const AddressTables& tables, const RecorderModel& model);

// The model's record: its name, a text device ID defaulting to 255.255.255.255, 1024 devices
// and its hints.
void FillRecorderModel(CModelInfo& info, const AddressTables& tables, const RecorderModel& model);

}  // namespace nx::yokogawa::recorder
