// The ROC Plus driver's tag generation rules: offline, every row of the master database's
// "tParameters" in the order it gives them, "Not Used" rows skipped, and the firmware version
// from the project file's "tVersion"; online, the catalogue's parameters the device's firmware
// has; point types below 60 make nothing, the tables give each tag's type, a byte's named bits
// get tags of their own, and the points are numbered by the general configuration and I/O map.
#pragma once

#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"

namespace nx::rocplus_ser {

const roc::GenerationRules& GenerationRules();

}  // namespace nx::rocplus_ser
