// The ROC driver's tag generation rules: the master database's rows of point types up to 86 in
// point type and parameter order, "Not Used" and "RESERVED" rows skipped, the rows' data type
// texts taken, points numbered by the general configuration and I/O map, and online the
// parameter list of the driver's data file.
#pragma once

#include <span>

#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"

namespace nx::roc_ser {

// The rows of the data file built into the driver, loaded and checked at the first use (a
// refused line is logged with its number and reason, the rest kept).
std::span<const roc::ParameterRow> ParameterList();

const roc::GenerationRules& GenerationRules();

}  // namespace nx::roc_ser
