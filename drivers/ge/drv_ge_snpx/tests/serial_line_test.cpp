// The SNPX module as it ships, with the framework's serial port on a pseudo-terminal pair whose
// other end a simulated controller holds: every memory type read and written, and the fault
// table (late, split, short, garbled and missing replies, bad check codes, noise before and
// after, a babbling line, refused requests): no tag ever reports
// a wrong value with good quality, and once the controller behaves again the driver reads it
// again. R1 holds the value and R2 the count of reads served; both are read in one block.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ge/common/serial/tests/serial_line_fixture.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/ge/ge_snpx_controller.h"

namespace nx::ge {
namespace {

using sim::Bytes;
using sim::Fault;
using sim::FaultCase;
using sim::FaultKind;
using sim::GeSnpxController;

std::vector<FaultCase> SnpxFaultCases() {
  const Fault garbled{.kind = FaultKind::Garble, .at = 2, .value = 0x01};
  const Fault garbledFixed{.kind = FaultKind::Garble, .at = 2, .value = 0x01, .fixCheck = true};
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
      {"babbling line", {{.kind = FaultKind::NoiseBefore, .noise = Bytes(600, 0x55)}}},
      {"refused", {{.kind = FaultKind::OwnFault, .custom = GeSnpxController::kInvalidFault}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        {.kind = FaultKind::ByteByByte, .ms = 1},
        garbled,
        {.kind = FaultKind::BadCheck},
        {.kind = FaultKind::NoiseBefore},
        {.kind = FaultKind::OwnFault, .custom = GeSnpxController::kInvalidFault}},
       20,
       sim::ConnectFault::None,
       true},
  };
}

using SnpxSerialLineTest = test::GeSerialLineTest<GeSnpxController>;

TEST_F(SnpxSerialLineTest, EveryMemoryTypeReadsAndWrites) { ExpectEveryMemoryTypeReadsAndWrites(); }

TEST_F(SnpxSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  RunFaultTable(SnpxFaultCases());
}

}  // namespace
}  // namespace nx::ge
