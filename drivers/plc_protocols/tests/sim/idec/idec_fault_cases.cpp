/*
 * Takes the shared serial line cases as they are and adds one where the controller answers NAK
 * with code 2.
 */
#include "drivers/plc_protocols/tests/sim/idec/idec_fault_cases.h"

#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"

namespace nx::sim {

std::vector<FaultCase> IdecEnqFaultCases() {
  std::vector<FaultCase> cases = SerialLineFaultCases();
  cases.push_back({"NAK", {{.kind = FaultKind::OwnFault, .value = 2, .custom = IdecController::kNakFault}}});
  return cases;
}

}  // namespace nx::sim
