// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a line of two simulated FX stations holds: registers, a 32-bit counter and relays read and
// written on both, and the fault plan's late, split, garbled, cut-off and missing answers, NAKs,
// an answer too long and chatter.
#include <gtest/gtest.h>

#include "drivers/mitsubishi/tests/sim/melsec/fx_link_fault_cases.h"
#include "drivers/mitsubishi/tests/sim/melsec/fx_link_station.h"
#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::mitsubishi {
namespace {

using driver_test::LastGoodNumber;
using sim::FxLinkStation;

constexpr LONG kPort = 23;

// Two stations share one line, so each test can also show that requests and answers reach the
// right one.
class FxNetLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    // Where the line cannot be opened the skip leaves SetUp at once, and the test body does not
    // run with null device pointers.
    if (!OpenLine(line_, {.module = FXNET_MODULE, .port = kPort, .baud = 19200})) GTEST_SKIP();
    first_ = &AddDevice(u"Device1", u"FX3U", 1, 300, 2);
    second_ = &AddDevice(u"Device2", u"FX0N", 12, 300, 2);
    second_->driverNum = 1;
    // Started last, once both devices exist and the second has its number.
    host_->StartChannel(*channel_);
  }

  FxLinkStation plc1_{1};
  FxLinkStation plc12_{12};
  sim::Simulator sim1_{plc1_};
  sim::Simulator sim12_{plc12_};
  // Holds the addresses of both simulators, so it is declared after them and destroyed before
  // them.
  sim::PtyServer line_{{&sim1_, &sim12_}};
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(FxNetLineTest, ReadsAndWritesTwoStations) {
  plc1_.SetWord("D", 100, 1111);
  // 70000 does not fit in 16 bits: a read of the low word alone would give 4464.
  plc1_.SetWord("CN", 210, 70000);
  plc1_.SetBit("M", 5, true);
  // The same register as on station 1 with another value, so answers mixed up between stations
  // would show.
  plc12_.SetWord("D", 100, 2222);
  plc12_.SetBit("M", 8230, true);
  auto& word = Tag(*first_, u"D100", DATATYPE_WORD, 1, true);
  auto& counter = Tag(*first_, u"C210", DATATYPE_DWORD, 1, true);
  auto& relay = Tag(*first_, u"M5", DATATYPE_BOOLEAN, 1, true);
  auto& other = Tag(*second_, u"D100", DATATYPE_WORD, 1, true);
  auto& special = Tag(*second_, u"M8230", DATATYPE_BOOLEAN, 1, true);
  // Waits until each tag has a good value; on a timeout both simulators' records are printed.
  ASSERT_TRUE(RunUntil([&] {
    return LastGoodNumber(word) && LastGoodNumber(counter) && LastGoodNumber(relay) && LastGoodNumber(other) &&
           LastGoodNumber(special);
  })) << sim1_.Record().Dump()
      << sim12_.Record().Dump();
  EXPECT_EQ(LastGoodNumber(word), 1111.0);
  EXPECT_EQ(LastGoodNumber(counter), 70000.0);
  // A true Boolean arrives as -1, the VARIANT_TRUE value, not as 1.
  EXPECT_EQ(LastGoodNumber(relay), -1.0);
  EXPECT_EQ(LastGoodNumber(other), 2222.0);
  EXPECT_EQ(LastGoodNumber(special), -1.0);

  auto& written = Tag(*second_, u"D101", DATATYPE_WORD, 1, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, written, VT_UI2, 4321));
  auto& coil = Tag(*first_, u"Y6", DATATYPE_BOOLEAN, 1, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, coil, VT_BOOL, -1));
  // Writes complete while the channel runs, so their results are read only after both events have
  // arrived.
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1 && coil.writes.Count() == 1; }));
  // A nonzero result means success here; the station memory below then shows that the value really
  // arrived.
  EXPECT_NE(written.writes.Events().front().result, 0);
  EXPECT_NE(coil.writes.Events().front().result, 0);
  EXPECT_EQ(plc12_.Word("D", 101), 4321u);
  EXPECT_TRUE(plc1_.Bit("Y", 6));
}

TEST_F(FxNetLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  // Station 1 counts requests in D1, the register that the counter tag below reads.
  plc1_.CountRequestsAt(1);
  auto& value = Tag(*first_, u"D0", DATATYPE_WORD, 1, true);
  auto& counter = Tag(*first_, u"D1", DATATYPE_WORD, 1, true);
  // setValue must change D0, the register behind the value tag, for the cases to compare the two.
  sim::RunFaultCases({.simulator = sim1_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc1_.SetWord("D", 0, v); },
                      .run = RealClockRun()},
                     sim::FxLinkFaultCases());
}

}  // namespace
}  // namespace nx::mitsubishi
