// The analog input modules (type codes 16-19: 2, 4, 8, 16 channels), read as one big-endian
// 16-bit word per channel, and the analog output modules (24-26: 2, 4, 8 channels), never read:
// their values and range bytes are the ones last written, all channels sent with each write.
#pragma once

#include <memory>

#include "drivers/twincat_optilogic/optidrv/rack/module.h"

namespace nx::optilogic {

std::unique_ptr<OptiModule> MakeAnalogModule(const ModuleIdentity& identity);

}  // namespace nx::optilogic
