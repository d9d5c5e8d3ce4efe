// The address hints of the Modbus Ethernet driver's models, as the model record offers them.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/models.h"

class CModelInfo;

namespace nx::modbus_tcp {

void AddModelHints(Model model, CModelInfo& info);

}  // namespace nx::modbus_tcp
