// The address hints of a recorder model: one line for each address form of the driver's tables
// in table order, with the channel ranges, items and groups of the model, each line with the
// display name of its row's default data type and whether the row may be written.
#pragma once

#include <string_view>

#include "drivers/yokogawa/common/recorder/address_tables.h"
#include "drivers/yokogawa/common/recorder/models.h"

class CModelInfo;

namespace nx::yokogawa::recorder {

void AddRecorderHints(CModelInfo& info, const AddressTables& tables, const RecorderModel& model);
// One line: the range, a blank and the display name of the type.
void AddHintLine(CModelInfo& info, std::u16string_view range, int type, int access);
// The lines of one prefix row of the tables, for a driver that orders its hints itself.
void AddPrefixHints(CModelInfo& info, const AddressTables& tables, const RecorderModel& model, const PrefixRow& row);

// A driver's own hints of a model, where it orders them itself.
using ModelHints = void (*)(CModelInfo& info, const RecorderModel& model);

// The model's record: its name, a text device ID defaulting to 255.255.255.255, 1024 devices
// and its hints (the tables', or the driver's own).
void FillRecorderModel(CModelInfo& info, const AddressTables& tables, const RecorderModel& model,
                       ModelHints ownHints = nullptr);

}  // namespace nx::yokogawa::recorder
