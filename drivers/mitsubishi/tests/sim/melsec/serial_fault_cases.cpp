#include "drivers/mitsubishi/tests/sim/melsec/serial_fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> MelsecLineFaultCases() {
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
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
  };
}

std::vector<FaultCase> MelsecSerialFaultCases(MelsecSerialPlc::Series series) {
  // NAK 10h (A), or end code C059h (Q): a refusal that fails the read.
  const Fault error{.kind = FaultKind::OwnFault,
                    .value = series == MelsecSerialPlc::Series::A ? std::uint8_t{0x10} : std::uint8_t{4},
                    .custom = MelsecSerialPlc::kErrorFault};
  std::vector<FaultCase> cases = MelsecLineFaultCases();
  cases.push_back({"an error answer", {error}});
  return cases;
}

}  // namespace nx::sim
