// The serial driver's receive path on an RTU line as a port drives it (virel_serial_plan.h).
#include "drivers/plc_protocols/drv_virel_serial/tests/fuzz/virel_serial_plan.h"

namespace {

// The channel's protocol: RTU (a base part, then 1).
const nx::modbus::fuzz::SerialRigPlan kPlan{NX_VIREL_SERIAL_PLAN(0, 0, 0, 0, 1, 0, 0, 0)};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
