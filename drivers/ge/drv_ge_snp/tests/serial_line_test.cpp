// The SNP module as it ships, with the framework's serial port on a pseudo-terminal pair whose
// other end a simulated controller holds: every memory type read and written, and the fault
// table (late, split, short, garbled and missing replies, bad check codes, noise before and
// after, NAKs, error replies with and without a text buffer behind them): no tag ever reports
// a wrong value with good quality, and once the controller behaves again the driver reads it
// again. R1 holds the value and R2 the count of reads served; both are read in one block.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ge/common/serial/tests/serial_line_fixture.h"
#include "drivers/ge/tests/sim/ge/ge_snp_controller.h"
#include "tests/sim/fault_plan.h"

namespace nx::ge {
namespace {

using sim::FaultCase;
using sim::FaultKind;
using sim::GeSnpController;

std::vector<FaultCase> SnpFaultCases() {
  return test::GeSerialFaultCases(
      {.kind = FaultKind::Garble, .at = 24, .value = 0x01},
      {.kind = FaultKind::OwnFault, .custom = GeSnpController::kNakFault},
      {{"error reply with a text buffer",
        {{.kind = FaultKind::OwnFault, .value = 8, .custom = GeSnpController::kErrorReplyFault}}}});
}

using SnpSerialLineTest = test::GeSerialLineTest<GeSnpController>;

TEST_F(SnpSerialLineTest, EveryMemoryTypeReadsAndWrites) {
  plc_.RequireReadLevel(1);
  ExpectEveryMemoryTypeReadsAndWrites();
}

TEST_F(SnpSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) { RunFaultTable(SnpFaultCases()); }

}  // namespace
}  // namespace nx::ge
