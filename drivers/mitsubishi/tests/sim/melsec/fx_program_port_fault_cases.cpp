/*
 * Builds the list of fault cases for FxProgramPortPlc, mixing general line faults with the three
 * the simulator makes itself: chatter, a NAK and an overlong answer.
 */
#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_fault_cases.h"

#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_plc.h"

namespace nx::sim {

// The two late cases, 100 and 300 ms, are meant to fall on either side of the driver's time-out,
// so a test using them needs a time-out between the two.
std::vector<FaultCase> FxProgramPortFaultCases() {
  // Kept apart because its case joins it with a second fault that sends the bytes one by one.
  const Fault chatter{.kind = FaultKind::OwnFault, .value = 20, .custom = FxProgramPortPlc::kChatterFault};
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 3, .value = 0x01}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"NAK", {{.kind = FaultKind::OwnFault, .custom = FxProgramPortPlc::kNakFault}}},
      {"one character too long", {{.kind = FaultKind::OwnFault, .custom = FxProgramPortPlc::kLongAnswerFault}}},
      {"chatter after a wrong first byte", {chatter, {.kind = FaultKind::ByteByByte, .ms = 10}}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
  };
}

}  // namespace nx::sim
