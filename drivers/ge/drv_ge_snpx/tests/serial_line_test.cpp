// The SNPX module as it ships, with the framework's serial port on a pseudo-terminal pair whose
// other end a simulated controller holds: every memory type read and written, and the fault
// table (late, split, short, garbled and missing replies, bad check codes, noise before and
// after, a babbling line, refused requests): no tag ever reports
// a wrong value with good quality, and once the controller behaves again the driver reads it
// again. R1 holds the value and R2 the count of reads served; both are read in one block.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ge/common/serial/tests/serial_line_fixture.h"
#include "drivers/ge/tests/sim/ge/ge_snpx_controller.h"
#include "tests/sim/fault_plan.h"

namespace nx::ge {
namespace {

using sim::Bytes;
using sim::FaultCase;
using sim::FaultKind;
using sim::GeSnpxController;

std::vector<FaultCase> SnpxFaultCases() {
  return test::GeSerialFaultCases({.kind = FaultKind::Garble, .at = 2, .value = 0x01},
                                  {.kind = FaultKind::OwnFault, .custom = GeSnpxController::kInvalidFault},
                                  {{"babbling line", {{.kind = FaultKind::NoiseBefore, .noise = Bytes(600, 0x55)}}}});
}

using SnpxSerialLineTest = test::GeSerialLineTest<GeSnpxController>;

TEST_F(SnpxSerialLineTest, EveryMemoryTypeReadsAndWrites) { ExpectEveryMemoryTypeReadsAndWrites(); }

TEST_F(SnpxSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  RunFaultTable(SnpxFaultCases());
}

}  // namespace
}  // namespace nx::ge
