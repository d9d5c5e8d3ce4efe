// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated PLC holds, in either series: registers, a 32-bit value and relays read and
// written, and the fault plan's late, split, garbled and missing answers.
#include <gtest/gtest.h>

#include "drivers/mitsubishi/common/tests/melsec_line_test.h"
#include "drivers/mitsubishi/tests/sim/melsec/serial_fault_cases.h"
#include "drivers/mitsubishi/tests/sim/melsec/serial_plc.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi {
namespace {

using sim::MelsecSerialPlc;
using Series = MelsecSerialPlc::Series;

constexpr LONG kPort = 22;
constexpr std::uint8_t kStation = 3;
constexpr std::uint8_t kD = 0xA8;
constexpr std::uint8_t kM = 0x90;

class MelSerialLineTest : public MelsecLineTest, public ::testing::WithParamInterface<Series> {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = MEL_SER_MODULE, .port = kPort, .baud = 19200})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", GetParam() == Series::A ? u"A Series" : u"Q Series", kStation, 300, 2);
    host_->StartChannel(*channel_);
  }

  MelsecSerialPlc plc_{GetParam()};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
};

TEST_P(MelSerialLineTest, ReadsAndWrites) {
  plc_.SetWord(kStation, kD, 100, 1111);
  plc_.SetWord(kStation, kD, 200, 0x0000);  // 3.125, first word low
  plc_.SetWord(kStation, kD, 201, 0x4048);
  plc_.SetBit(kStation, kM, 5, true);
  ASSERT_NO_FATAL_FAILURE(ExpectReadsAndWrites(sim_));
  EXPECT_EQ(plc_.Word(kStation, kD, 101), 4321);
  EXPECT_TRUE(plc_.Bit(kStation, kM, 6));
}

TEST_P(MelSerialLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  plc_.CountRequestsAt(kStation, kD, 1);
  auto& value = Tag(u"D0", DATATYPE_WORD);
  auto& counter = Tag(u"D1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord(kStation, kD, 0, v); },
                      .run = RealClockRun()},
                     sim::MelsecSerialFaultCases(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Series, MelSerialLineTest, ::testing::Values(Series::A, Series::Q),
                         [](const auto& info) { return info.param == Series::A ? "A" : "Q"; });

}  // namespace
}  // namespace nx::mitsubishi
