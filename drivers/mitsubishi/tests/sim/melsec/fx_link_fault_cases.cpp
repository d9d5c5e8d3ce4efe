/*
 * Extends the shared serial line cases with faults that only FxLinkStation can produce, and
 * returns them in one list. Each added case names one of the station's own fault kinds and the
 * value that goes with it.
 */
#include "drivers/mitsubishi/tests/sim/melsec/fx_link_fault_cases.h"

#include "drivers/mitsubishi/tests/sim/melsec/fx_link_station.h"
#include "drivers/mitsubishi/tests/sim/melsec/serial_fault_cases.h"

namespace nx::sim {

std::vector<FaultCase> FxLinkFaultCases() {
  std::vector<FaultCase> cases = SerialLineFaultCases();
  const auto own = [](int custom, std::uint8_t value) {
    return Fault{.kind = FaultKind::OwnFault, .value = value, .custom = custom};
  };
  cases.push_back({"a NAK", {own(FxLinkStation::kErrorFault, 0x10)}});
  cases.push_back({"a NAK to try again", {own(FxLinkStation::kErrorFault, 0x02)}});
  cases.push_back({"one character too many", {own(FxLinkStation::kLongAnswer, 0)}});
  // The station repeats its answer three times after the wrong byte, and the second fault spreads
  // the result out at 2 ms.
  cases.push_back({"chatter after a wrong first byte",
                   {own(FxLinkStation::kChatter, 3), {.kind = FaultKind::ByteByByte, .ms = 2}}});
  return cases;
}

}  // namespace nx::sim
