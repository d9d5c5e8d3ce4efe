// The counter modules: two counters with eight general-purpose inputs (type code 80, OL2252),
// whose every read sends the control byte (enable and reset bits), and the high-speed counter
// (82, OL2258) with its count type, flags, preset and the count ranges of its two outputs.
// Multi-byte numbers travel most significant byte first.
#pragma once

#include <memory>

#include "drivers/twincat_optilogic/optidrv/rack/module.h"

namespace nx::optilogic {

std::unique_ptr<OptiModule> MakeCounterModule(const ModuleIdentity& identity);

}  // namespace nx::optilogic
