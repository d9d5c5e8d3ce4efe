// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated C200H holds: words, 32-bit values and bits read and written (a bit's word read
// first), the switch to MONITOR mode, and the fault plan's late, split, garbled and missing
// answers.
#include <gtest/gtest.h>

#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_controller.h"
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/hostlink_fault_cases.h"
#include "drivers/test_host/write_number.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::omron::hostlink {
namespace {

using driver_test::LastGoodNumber;

constexpr LONG kPort = 41;
constexpr std::uint8_t kUnit = 3;

class HostLinkLineTest : public sim::PtyLineTest {
 protected:
  // When the line can't be opened, GTEST_SKIP returns from SetUp at once, so device_ stays null
  // and the test body doesn't run.
  void SetUp() override {
    if (!OpenLine(line_, {.module = HOSTLINK_MODULE, .port = kPort, .parity = 'E', .dataBits = 7, .stopBits = 2}))
      GTEST_SKIP();
    device_ = &AddDevice(u"Device1", u"C200H", kUnit, 300, 2);
    // The device is added first, so the channel starts with the device already on it.
    host_->StartChannel(*channel_);
  }

  // Hides the base fixture's Tag to supply this fixture's one device. With scanned false a test
  // can write a tag and judge the controller's memory without relying on polling.
  driver_test::FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    return PtyLineTest::Tag(*device_, address, type, 1, scanned);
  }

  // The completions are counted before the write goes out, so that one left by an earlier write to
  // the same tag can't pass for this one. False covers a write not accepted, no completion in time
  // and a completion with result 0.
  bool Write(driver_test::FakeTag& tag, VARTYPE type, double value) {
    const std::size_t before = tag.writes.Count();
    if (!driver_test::WriteNumber(*host_, tag, type, value)) return false;
    if (!RunUntil([&] { return tag.writes.Count() > before; })) return false;
    return tag.writes.Events().back().result != 0;
  }

  // Declared in this order because sim_ refers to plc_ and line_ to sim_; destruction runs the
  // other way, so the line goes before what it refers to.
  sim::HostLinkController plc_{kUnit};
  sim::Simulator sim_{plc_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* device_ = nullptr;
};

TEST_F(HostLinkLineTest, ReadsAndWritesWordsValuesAndBits) {
  plc_.SetWord('D', 100, 1234);
  plc_.SetWord('D', 200, 0x0000);  // 3.125, low word first
  // The two words join as 0x40480000: exponent 128 gives a factor of 2 and the fraction 1.5625,
  // hence 3.125.
  plc_.SetWord('D', 201, 0x4048);
  plc_.SetWord('G', 7, 1);
  auto& word = Tag(u"DM100", DATATYPE_WORD);
  auto& real = Tag(u"DM200", DATATYPE_FLOAT);
  auto& flag = Tag(u"TC7", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(word) && LastGoodNumber(real) && LastGoodNumber(flag); }))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGoodNumber(word), 1234.0);
  EXPECT_EQ(LastGoodNumber(real), 3.125);
  EXPECT_NE(LastGoodNumber(flag), 0.0);

  auto& written = Tag(u"HR5", DATATYPE_WORD, false);
  EXPECT_TRUE(Write(written, VT_UI2, 4321));
  EXPECT_EQ(plc_.Word('H', 5), 4321);
  plc_.SetWord('H', 6, 0x0100);
  auto& bit = Tag(u"HR6.03", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(Write(bit, VT_BOOL, -1));
  // Bit 3 is 0x0008, and 0x0100 | 0x0008 is 0x0108. Bit 8 survives because the write starts from
  // the word's present content.
  EXPECT_EQ(plc_.Word('H', 6), 0x0108);
}

TEST_F(HostLinkLineTest, AWriteRefusedInRunModeSwitchesToMonitorMode) {
  plc_.SetRunMode(true);
  auto& written = Tag(u"DM10", DATATYPE_WORD, false);
  // The caller sees one successful write: the refusal, the change of mode and the repeat stay
  // inside the driver.
  EXPECT_TRUE(Write(written, VT_UI2, 77));
  EXPECT_EQ(plc_.Word('D', 10), 77);
  EXPECT_FALSE(plc_.RunMode());
}

TEST_F(HostLinkLineTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  // DM1 goes to the controller's request counter, while the cases set DM0 through setValue.
  plc_.CountRequestsIn('D', 1);
  auto& value = Tag(u"DM0", DATATYPE_WORD);
  auto& counter = Tag(u"DM1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord('D', 0, v); },
                      .run = RealClockRun()},
                     sim::HostLinkFaultCases());
}

}  // namespace
}  // namespace nx::omron::hostlink
