// The CCM module as it ships, with the framework's serial port on a pseudo-terminal pair whose
// other end a simulated controller holds: registers, inputs and a register bit read and
// written, and the fault table (late, split, short, garbled and missing replies, noise, NAK,
// EOT, a bad data checksum): no tag ever reports a wrong value with good quality, and once the
// controller behaves again the driver reads it again. R1 holds the value and R2 the count of
// reads served; both are read in one block.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "drivers/ge/tests/sim/ge/ge_ccm_controller.h"
#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::ge::ccm {
namespace {

using sim::FaultCase;
using sim::FaultKind;
using sim::GeCcmController;

class CcmSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = DRIVER_MODULE, .port = 22, .baud = 19200, .parity = 'O'})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"9030 - 341", 1, 300, 3);
    host_->StartChannel(*channel_);
  }
  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  GeCcmController plc_{1};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(CcmSerialLineTest, RegistersInputsAndARegisterBitReadAndWrite) {
  auto& word = Tag(u"R10", DATATYPE_WORD, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, word, VT_UI2, 4321));
  auto& input = Tag(u"I17", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, input, VT_BOOL, -1));
  auto& bit = Tag(u"R100.3", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, bit, VT_BOOL, -1));
  ASSERT_TRUE(RunUntil([&] {
    return word.writes.Count() == 1 && input.writes.Count() == 1 && bit.writes.Count() == 1;
  })) << sim_.Record().Dump();
  EXPECT_EQ(plc_.Register(10), 4321);
  EXPECT_TRUE(plc_.Bit('2', 17));
  EXPECT_EQ(plc_.Register(100), 0x0008);
  host_->StartScan(word);
  host_->StartScan(input);
  host_->StartScan(bit);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) == 4321.0 && LastGood(input) == -1.0 && LastGood(bit) == -1.0; }))
      << sim_.Record().Dump();
}

TEST_F(CcmSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  plc_.CountReadsAt(2);
  auto& value = Tag(u"R1", DATATYPE_WORD);
  auto& counter = Tag(u"R2", DATATYPE_WORD);
  const std::vector<FaultCase> cases{
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 2}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"NAK", {{.kind = FaultKind::OwnFault, .custom = GeCcmController::kNakFault}}},
      {"EOT", {{.kind = FaultKind::OwnFault, .custom = GeCcmController::kEotFault}}},
      {"bad data checksum", {{.kind = FaultKind::OwnFault, .custom = GeCcmController::kBadChecksumFault}}},
  };
  sim::RunFaultCases(
      {.simulator = sim_,
       .value = value,
       .counter = counter,
       .setValue = [&](std::uint16_t v) { plc_.SetRegister(1, v); },
       .run =
           [&](const std::function<bool()>& done, std::chrono::milliseconds limit) {
             return RunUntil(done, std::chrono::duration_cast<std::chrono::seconds>(limit) + std::chrono::seconds(1));
           }},
      cases);
}

}  // namespace
}  // namespace nx::ge::ccm
