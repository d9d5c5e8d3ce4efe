// The serial ports: port 0 of the base (type code 0, OL4504 and OL4508) and ports 1 and 2 of the
// serial module (type code 112, OL2602). Each read asks every port for what it received; bytes
// that come within the idle limit of read cycles (from the baud rate) are appended to the
// receive buffer, later ones start a new message. A write sends bytes, or the port's settings
// once SCFG.SET is written 1 (the settings themselves are only stored).
#pragma once

#include <memory>

#include "drivers/twincat_optilogic/optidrv/rack/module.h"

namespace nx::optilogic {

std::unique_ptr<OptiModule> MakeBase(const ModuleIdentity& identity);
std::unique_ptr<OptiModule> MakeSerialModule(const ModuleIdentity& identity);

}  // namespace nx::optilogic
