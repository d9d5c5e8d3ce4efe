/*
 * Builds the table of faults an FX link driver is tested against, from general ones such as
 * silence, delay and splitting to ones the simulated station defines itself.
 */
#include "tests/sim/melsec/fx_link_fault_cases.h"

#include "tests/sim/melsec/fx_link_station.h"

namespace nx::sim {

std::vector<FaultCase> FxLinkFaultCases() {
  // An OwnFault entry picks the station's fault by custom and may tune it by value: the two NAK
  // cases differ only in 0x10 and 0x02. The chatter case lists two faults, so its answer is also
  // sent byte by byte.
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 8, .value = 0x01}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"another station", {{.kind = FaultKind::OtherStation}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"a NAK", {{.kind = FaultKind::OwnFault, .value = 0x10, .custom = FxLinkStation::kErrorFault}}},
      {"a NAK to try again", {{.kind = FaultKind::OwnFault, .value = 0x02, .custom = FxLinkStation::kErrorFault}}},
      {"one character too many", {{.kind = FaultKind::OwnFault, .custom = FxLinkStation::kLongAnswer}}},
      {"chatter after a wrong first byte",
       {{.kind = FaultKind::OwnFault, .value = 3, .custom = FxLinkStation::kChatter},
        {.kind = FaultKind::ByteByByte, .ms = 2}}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
  };
}

}  // namespace nx::sim
