// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end two simulated controllers share (nodes 5 and 7, 9600 baud, 7 data bits, even
// parity, 2 stop bits). Each node gets the enable sequence before its first request; reads and
// writes of both go through, and a node that falls silent fails its reads while the other
// reads on.
#include <gtest/gtest.h>

#include "drivers/ab_pccc/tests/sim/bulletin900/controller_sim.h"
#include "platform/com/variant.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::tempctl {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;

class TempctlSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_,
                  {.module = TEMPCTL_MODULE, .port = 15, .baud = 9600, .parity = 'E', .dataBits = 7, .stopBits = 2})) {
      GTEST_SKIP();
    }
    first_ = &AddDevice(u"Device1", u"900-TC8", 5, 300, 2);
    second_ = &AddDevice(u"Device2", u"900-TC16", 7, 300, 2);
    second_->driverNum = 1;
    host_->StartChannel(*channel_);
  }

  sim::Bulletin900Controller node5_{5, "E5AK-A2R"};
  sim::Bulletin900Controller node7_{7, "E5CK-AA1"};
  sim::Simulator sim5_{node5_};
  sim::Simulator sim7_{node7_};
  sim::PtyServer line_{{&sim5_, &sim7_}};
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(TempctlSerialLineTest, TwoNodesReadAndWriteAndASilentOneFailsAlone) {
  node5_.Set("C0", 0x0000, 253);
  node7_.Set("C0", 0x0000, 1200);
  FakeTag& pv5 = Tag(*first_, u"C0:0000", DATATYPE_FLOAT, 0);
  FakeTag& pv7 = Tag(*second_, u"C0:0000", DATATYPE_FLOAT, 0);
  ASSERT_TRUE(RunUntil([&] { return LastGood(pv5) && LastGood(pv7); })) << sim5_.Record().Dump();
  EXPECT_EQ(LastGood(pv5), 253.0);
  EXPECT_EQ(LastGood(pv7), 1200.0);
  EXPECT_TRUE(node5_.WritingOn());
  EXPECT_TRUE(node7_.WritingOn());

  FakeTag& setPoint = second_->AddTag(u"SP", u"C1:0003", DATATYPE_FLOAT, 100);
  ASSERT_TRUE(host_->AddTag(setPoint));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R4;
  value.fltVal = 42.0F;
  ASSERT_NE(host_->Entry().WriteTag(&setPoint, &value, 1), 0);
  ASSERT_TRUE(RunUntil([&] { return setPoint.writes.Count() == 1; }));
  EXPECT_NE(setPoint.writes.Events().front().result, 0);
  EXPECT_EQ(node7_.Get("C1", 0x0003), 42);

  sim5_.SetPlan(sim::FaultPlan().From(sim5_.Requests() + 1, {.kind = sim::FaultKind::Silent}));
  const std::size_t seen7 = pv7.reports.Count();
  ASSERT_TRUE(RunUntil([&] {
    return pv5.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0 && pv7.reports.Count() > seen7 + 2;
  })) << sim5_.Record().Dump();
  EXPECT_TRUE(pv7.reports.Events().back().good) << "node 7 reads on";
}

}  // namespace
}  // namespace nx::tempctl
