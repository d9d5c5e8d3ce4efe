// The SNP module as it ships, with the framework's serial port on a pseudo-terminal pair whose
// other end a simulated controller holds: every memory type read and written, and the fault
// table (late, split, short, garbled and missing replies, bad check codes, noise before and
// after, NAKs, error replies with and without a text buffer behind them): no tag ever reports
// a wrong value with good quality, and once the controller behaves again the driver reads it
// again. R1 holds the value and R2 the count of reads served; both are read in one block.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ge/common/serial/tests/serial_line_fixture.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/ge/ge_snp_controller.h"

namespace nx::ge {
namespace {

using sim::Fault;
using sim::FaultCase;
using sim::FaultKind;
using sim::GeSnpController;

std::vector<FaultCase> SnpFaultCases() {
  const Fault garbled{.kind = FaultKind::Garble, .at = 24, .value = 0x01};
  const Fault garbledFixed{.kind = FaultKind::Garble, .at = 24, .value = 0x01, .fixCheck = true};
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 20, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 2}}},
      {"cut short", {{.kind = FaultKind::Split, .at = 10, .ms = 2000}}},
      {"garbled", {garbled}},
      {"garbled, check fixed", {garbledFixed}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"NAK", {{.kind = FaultKind::OwnFault, .custom = GeSnpController::kNakFault}}},
      {"error reply with a text buffer",
       {{.kind = FaultKind::OwnFault, .value = 8, .custom = GeSnpController::kErrorReplyFault}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        {.kind = FaultKind::ByteByByte, .ms = 1},
        garbled,
        {.kind = FaultKind::BadCheck},
        {.kind = FaultKind::NoiseBefore},
        {.kind = FaultKind::OwnFault, .custom = GeSnpController::kNakFault}},
       20,
       sim::ConnectFault::None,
       true},
  };
}

using SnpSerialLineTest = test::GeSerialLineTest<GeSnpController>;

TEST_F(SnpSerialLineTest, EveryMemoryTypeReadsAndWrites) {
  plc_.RequireReadLevel(1);
  ExpectEveryMemoryTypeReadsAndWrites();
}

TEST_F(SnpSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) { RunFaultTable(SnpFaultCases()); }

}  // namespace
}  // namespace nx::ge
