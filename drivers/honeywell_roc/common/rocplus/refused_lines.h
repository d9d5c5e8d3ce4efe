// The lines a data file's loader refused, told in the driver's log (2510), each with the file's
// name, its number and the reason.
#pragma once

#include <span>

#include "drivers/honeywell_roc/common/roc/point_tables.h"
#include "platform/win/types.h"

namespace nx::rocplus {

void TellRefusedLines(std::span<const roc::TableProblem> problems, const WCHAR* file);

}  // namespace nx::rocplus
