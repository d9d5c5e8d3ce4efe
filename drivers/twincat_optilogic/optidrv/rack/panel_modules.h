// The operator panels at address 80: OL3406 (type code 128: four buttons with LEDs, six
// indicator LEDs), OL3420 (136: four buttons, two text lines), OL3440 (137: four text lines) and
// OL3850 (185: five buttons, three light bars, two text lines and a keypad whose value and arrow
// bounds travel in BCD). Every read of the device also sets the panel's LEDs to the driver's
// image; writes of LEDs, forces, the configuration byte, a line, the keypad value or a bound
// send the panel's section for it.
#pragma once

#include <memory>

#include "drivers/twincat_optilogic/optidrv/rack/module.h"

namespace nx::optilogic {

std::unique_ptr<OptiModule> MakePanel(const ModuleIdentity& identity);

}  // namespace nx::optilogic
