// The serial driver's receive path on an ASCII line, the driver's default, as a port drives it
// (virel_serial_plan.h).
#include "drivers/plc_protocols/drv_virel_serial/tests/fuzz/virel_serial_plan.h"

namespace {

const nx::modbus::fuzz::SerialRigPlan kPlan{NX_VIREL_SERIAL_PLAN()};

}  // namespace

NX_MODBUS_SERIAL_FUZZ_TARGET(kPlan)
