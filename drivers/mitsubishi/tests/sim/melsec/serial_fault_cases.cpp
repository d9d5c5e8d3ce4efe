#include "drivers/mitsubishi/tests/sim/melsec/serial_fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> MelsecSerialFaultCases(MelsecSerialPlc::Series series) {
  // NAK 10h (A), or end code C059h (Q): a refusal that fails the read.
  const Fault error{.kind = FaultKind::OwnFault,
                    .value = series == MelsecSerialPlc::Series::A ? std::uint8_t{0x10} : std::uint8_t{4},
                    .custom = MelsecSerialPlc::kErrorFault};
  std::vector<FaultCase> cases = SerialLineFaultCases();
  cases.push_back({"an error answer", {error}});
  return cases;
}

}  // namespace nx::sim
