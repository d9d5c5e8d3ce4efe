// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated E5CN_TC holds: the set-up, a real and an integer parameter read and written,
// and the fault plan's late, split, garbled and missing answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/e5_controller.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fault_cases.h"
#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::omron::e5ser {
namespace {

using driver_test::LastGoodNumber;

constexpr LONG kPort = 42;
constexpr std::uint8_t kUnit = 7;

// Runs on the real clock over a real serial port, unlike the engine test. Where SetUp cannot open
// the line it skips the test, and device_ then stays null.
class E5LineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    plc_.SetSettings("00001");  // input type 1: one decimal
    if (!OpenLine(line_, {.module = E5_MODULE, .port = kPort, .parity = 'E', .dataBits = 7, .stopBits = 2}))
      GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"E5CN_TC", kUnit, 300, 2);
    host_->StartChannel(*channel_);
  }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  // Each of these three is built on the one above it, so their order must stay: the line is closed
  // before the simulator and the controller it serves go away.
  sim::E5Controller plc_{kUnit};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(E5LineTest, ReadsAndWritesAfterTheSetUp) {
  plc_.SetParameter("S1", "0250");
  auto& set = Tag(u"SV", DATATYPE_FLOAT);
  // When no value arrives, the failure message includes the simulator's record of the exchange.
  ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(set).has_value(); })) << sim_.Record().Dump();
  EXPECT_NEAR(*LastGoodNumber(set), 25.0, 1e-4);
  ASSERT_GE(plc_.Commands().size(), 3u);
  EXPECT_EQ(plc_.Commands()[0], "MA01");
  EXPECT_EQ(plc_.Commands()[1], "RU01");
  // -150 becomes -1500 with one decimal, and A carries the minus and the leading 1: A500.
  ASSERT_TRUE(driver_test::WriteNumber(*host_, set, VT_R4, -150));
  ASSERT_TRUE(RunUntil([&] { return set.writes.Count() == 1; }));
  // A result other than zero means that the write succeeded.
  EXPECT_NE(set.writes.Events().front().result, 0);
  EXPECT_EQ(plc_.Parameter("S1"), "A500");
}

TEST_F(E5LineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  plc_.CountRequestsIn("V1");
  auto& value = Tag(u"I", DATATYPE_WORD);
  auto& counter = Tag(u"D", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue =
                          [&](std::uint16_t v) {
                            // The parameter holds four decimal digits, so larger numbers keep
                            // their last four: 12345 is set as 2345, and 7 as 0007. The buffer has
                            // room for these and the closing zero.
                            char digits[8] = {};
                            std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(v % 10000));
                            plc_.SetParameter("N1", digits);
                          },
                      .run = RealClockRun()},
                     sim::HostLinkFaultCases());
}

}  // namespace
}  // namespace nx::omron::e5ser
