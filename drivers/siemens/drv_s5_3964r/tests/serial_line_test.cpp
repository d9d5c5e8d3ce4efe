// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end a simulated S5 controller serves (9600 baud, 8 data bits, even parity, 1 stop
// bit). Reads of flags and data words and a KG write go through, and so does a read whose STX
// meets a job of the controller's own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "drivers/siemens/tests/sim/s5/partner_3964r.h"
#include "platform/com/variant.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::s5_3964r {
namespace {

using driver_test::FakeTag;

constexpr LONG kPort = 16;

class S5_3964rSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = S5_3964R_MODULE, .port = kPort, .parity = 'E'})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"3964R", 0, 500, 2);
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, int readWrite, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, readWrite, scanned);
  }

  sim::S5MemoryImage memory_;
  sim::Partner3964R controller_{memory_, protocols::s5::BlockCheck::Bcc};
  sim::Simulator sim_{controller_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(S5_3964rSerialLineTest, ReadsAWriteAndAControllersJobGoThrough) {
  memory_.SetByte('M', 10, 0x12);
  memory_.SetByte('M', 11, 0x34);
  memory_.SetWord('D', 3, 4, 0x1010);
  sim_.SetPlan(sim::FaultPlan().On(1, {.kind = sim::FaultKind::OwnFault, .custom = sim::Partner3964R::kConflictFault}));
  FakeTag& flags = Tag(u"MW10", DATATYPE_WORD, 0);
  FakeTag& word = Tag(u"DB3:KH4", DATATYPE_WORD, 1);
  ASSERT_TRUE(RunUntil([&] { return LastGood(flags) && LastGood(word); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(flags), 0x1234);
  EXPECT_EQ(LastGood(word), 0x1010);
  EXPECT_EQ(controller_.Reactions(), 1);

  FakeTag& real = Tag(u"DB3:KG8", DATATYPE_FLOAT, 1, false);
  VARIANT one;
  VariantInit(&one);
  one.vt = VT_R4;
  one.fltVal = 1.0F;
  ASSERT_NE(host_->Entry().WriteTag(&real, &one, 1), 0);
  ASSERT_TRUE(RunUntil([&] { return real.writes.Count() > 0; })) << sim_.Record().Dump();
  EXPECT_NE(real.writes.Events().back().result, 0);
  EXPECT_EQ(memory_.Word('D', 3, 8), 0x0140);
  EXPECT_EQ(memory_.Word('D', 3, 9), 0x0000);
}

}  // namespace
}  // namespace nx::s5_3964r
