// Whether one condition of a trigger expression holds for an item's current state.
#pragma once

#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/runtime/log_item.h"

namespace nx::tablogger {

// `nowTicks` is the current time in FILETIME units (for the unchanged-for condition).
bool ConditionHolds(int32_t condition, const CString& operand, const CLogItem::State& item, ULONGLONG nowTicks);

}  // namespace nx::tablogger
