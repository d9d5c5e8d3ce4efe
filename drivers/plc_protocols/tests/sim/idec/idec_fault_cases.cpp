#include "drivers/plc_protocols/tests/sim/idec/idec_fault_cases.h"

#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"

namespace nx::sim {

std::vector<FaultCase> IdecEnqFaultCases() {
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 5, .value = 0x01}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"NAK", {{.kind = FaultKind::OwnFault, .value = 2, .custom = IdecController::kNakFault}}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
  };
}

}  // namespace nx::sim
