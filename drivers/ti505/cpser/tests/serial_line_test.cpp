// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated 505 controller holds, in either framing: V memory read and written, a point
// written with UseTheForce on (the state byte alone) and off (2 plus the state), and a silent
// controller failing the reads until it answers again.
#include <gtest/gtest.h>

#include <memory>

#include "drivers/test_host/write_number.h"
#include "drivers/ti505/tests/sim/ti505/controller_505.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::ti505 {
namespace {

using driver_test::LastGoodNumber;

constexpr LONG kPort = 17;

struct LineCase {
  Framing framing;
  const WCHAR* model;
  DWORD useTheForce;
  std::uint8_t stateOn;
};

class Ti505SerialLineTest : public sim::PtyLineTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  void SetUp() override {
    registry_.SetDriverDword(u"Simatic 505", u"UseTheForce", GetParam().useTheForce);
    if (!OpenLine(line_, {.module = CPSER_MODULE, .port = kPort, .parity = 'O', .dataBits = 7})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", GetParam().model, 0, 300, 2);
    host_->StartChannel(*channel_);
  }

  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  sim::Controller505 plc_{GetParam().framing};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_P(Ti505SerialLineTest, ReadsWritesAndOutlastsASilence) {
  plc_.SetWord(Area::V, 100, 1111);
  plc_.SetWord(Area::V, 2000, 0x4048);  // 3.125 with the next word
  plc_.SetWord(Area::V, 2001, 0x0000);
  auto& word = Tag(u"V100", DATATYPE_WORD);
  auto& real = Tag(u"V2000", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(word) && LastGoodNumber(real); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGoodNumber(word), 1111.0);
  EXPECT_EQ(LastGoodNumber(real), 3.125);

  auto& written = Tag(u"V101", DATATYPE_WORD, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, written, VT_UI2, 4321));
  auto& point = Tag(u"Y5", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, point, VT_BOOL, -1));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1 && point.writes.Count() == 1; }));
  EXPECT_NE(written.writes.Events().front().result, 0);
  EXPECT_NE(point.writes.Events().front().result, 0);
  EXPECT_EQ(plc_.Word(Area::V, 101), 4321);
  EXPECT_EQ(plc_.PointStates(), std::vector<std::uint8_t>{GetParam().stateOn});

  sim_.SetPlan(sim::FaultPlan().For(sim_.Requests() + 1, 6, {.kind = sim::FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return !word.reports.Events().back().good; })) << sim_.Record().Dump();
  plc_.SetWord(Area::V, 100, 2222);
  ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(word) == 2222.0; })) << sim_.Record().Dump();
}

INSTANTIATE_TEST_SUITE_P(Framings, Ti505SerialLineTest,
                         ::testing::Values(LineCase{Framing::Nitp, u"TI 500/505 - NITP", 0, 3},
                                           LineCase{Framing::TransparentByte, u"TI 500/505 - Transparent Byte", 1, 1}),
                         [](const auto& info) {
                           return info.param.framing == Framing::Nitp ? "Nitp" : "TransparentByte";
                         });

}  // namespace
}  // namespace nx::ti505
