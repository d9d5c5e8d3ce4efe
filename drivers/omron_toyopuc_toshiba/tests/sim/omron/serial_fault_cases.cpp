/*
 * Returns named fault plans that end with the FinsController's own end code fault, which
 * HostLinkFinsController and ToolbusController both pass on to their FinsController. There is no
 * other-station case, as neither of the two overrides ToOtherStation.
 */
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/serial_fault_cases.h"

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"

namespace nx::sim {

std::vector<FaultCase> FinsSerialFaultCases() {
  constexpr unsigned kLateMs = 400;
  constexpr unsigned kByteGapMs = 2;
  constexpr std::uint8_t kFormatError = 0x11;
  return {
      {"silent", {{.kind = FaultKind::Silent}}},
      {"late", {{.kind = FaultKind::Late, .ms = kLateMs}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = kByteGapMs}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"short", {{.kind = FaultKind::HangUp}}},
      {"end code", {{.kind = FaultKind::OwnFault, .value = kFormatError, .custom = FinsController::kEndCodeFault}}},
  };
}

}  // namespace nx::sim
