// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end a simulated programming port serves (9600 baud, 8 data bits, even parity, 1 stop
// bit), on a CPU with 4-byte addresses and word-addressed memory. The start-up, reads of a
// flag word and a data word and a data-word bit write (a read of the word, then the write) go
// through.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "drivers/siemens/tests/sim/s5/as511_port.h"
#include "platform/com/variant.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::s5_as511 {
namespace {

using driver_test::FakeTag;
using Area = sim::As511Port::Area;

constexpr LONG kPort = 17;

class S5As511SerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    if (!OpenLine(line_, {.module = S5_AS511_MODULE, .port = kPort, .parity = 'E'})) GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"155U - 946", 0, 1000, 2);
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  sim::As511Port controller_{{.extended = true, .wordAddressed = true}};
  sim::Simulator sim_{controller_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(S5As511SerialLineTest, StartUpReadsAndABitWriteGoThrough) {
  controller_.SetByte(Area::Flags, 10, 0x12);
  controller_.SetByte(Area::Flags, 11, 0x34);
  controller_.SetWord(Area::DataBlock, 3, 4, 0x1010);
  FakeTag& flags = Tag(u"MW10", DATATYPE_WORD);
  FakeTag& word = Tag(u"DB3:KH4", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(flags) && LastGood(word); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(flags), 0x1234);
  EXPECT_EQ(LastGood(word), 0x1010);

  FakeTag& bit = Tag(u"DB3:KM4.15", DATATYPE_BOOLEAN, false);
  VARIANT on;
  VariantInit(&on);
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  ASSERT_NE(host_->Entry().WriteTag(&bit, &on, 1), 0);
  ASSERT_TRUE(RunUntil([&] { return bit.writes.Count() > 0; })) << sim_.Record().Dump();
  EXPECT_NE(bit.writes.Events().back().result, 0);
  EXPECT_EQ(controller_.Word(Area::DataBlock, 3, 4), 0x9010);
}

}  // namespace
}  // namespace nx::s5_as511
