// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated FX3U holds: registers, a 32-bit value and relays read and written, and the
// fault plan's late, split, garbled, chattering and missing answers.
#include <gtest/gtest.h>

#include "drivers/mitsubishi/common/tests/melsec_line_test.h"
#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_fault_cases.h"
#include "drivers/mitsubishi/tests/sim/melsec/fx_program_port_plc.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi::fx_ser {
namespace {

using sim::FxProgramPortPlc;

constexpr LONG kPort = 33;
constexpr std::uint32_t kD = 0x4000;
constexpr std::uint32_t kM = 0x8800;
constexpr std::uint16_t kMBit = 0x4000;

class FxSerialLineTest : public MelsecLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = MEL_FX_SER_MODULE, .port = kPort, .baud = 9600})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"FX3U", 1, 300, 2);
    host_->StartChannel(*channel_);
  }

  FxProgramPortPlc plc_{FxProgramPortPlc::Model::FX3U};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
};

TEST_F(FxSerialLineTest, ReadsAndWrites) {
  plc_.SetWord(kD + 200, 1111);
  plc_.SetWord(kD + 400, 0x0000);  // 3.125, low word first
  plc_.SetWord(kD + 402, 0x4048);
  plc_.SetByte(kM, 0x20);  // M5
  ASSERT_NO_FATAL_FAILURE(ExpectReadsAndWrites(sim_));
  EXPECT_EQ(plc_.Word(kD + 202), 4321);
  EXPECT_TRUE(plc_.Forced(kMBit + 6));
}

TEST_F(FxSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  plc_.CountRequestsAt(kD + 2);
  auto& value = Tag(u"D0", DATATYPE_WORD);
  auto& counter = Tag(u"D1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord(kD, v); },
                      .run = RealClockRun()},
                     sim::FxProgramPortFaultCases());
}

}  // namespace
}  // namespace nx::mitsubishi::fx_ser
