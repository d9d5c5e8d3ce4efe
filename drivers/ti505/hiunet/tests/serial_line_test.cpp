// The module as it ships, with the framework's serial port on a pseudo-terminal pair whose other
// end a simulated MHIU host adapter holds: V memory of two secondaries read and written, a
// macro tag read from its read macro's buffer, and a silent adapter failing the reads until it
// answers again.
#include <gtest/gtest.h>

#include "drivers/test_host/write_number.h"
#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/ti505/hiunet/macros.h"
#include "drivers/ti505/tests/sim/ti505/host_adapter_505.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::ti505 {
namespace {

using driver_test::LastGoodNumber;

constexpr LONG kPort = 18;
constexpr std::uint8_t kV = 1;
constexpr std::uint8_t kFirst = 5;
constexpr std::uint8_t kSecond = 7;

class TiwaySerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    adapter_.AddSecondary(kFirst);
    adapter_.AddSecondary(kSecond);
    if (!OpenLine(line_, {.module = HIUNET_MODULE, .port = kPort, .baud = 19200, .parity = 'O', .dataBits = 7}))
      GTEST_SKIP();
    TiwayMacro macro;
    macro.number = 1;
    macro.secondary = kSecond;
    macro.start = 50;
    macro.end = 59;
    macro.count = 10;
    TiwayMacroList& macros = static_cast<CTiwayChannelProp*>(channel_->CustomProp())->Macros().List();
    macros.Commit({macro}, {});
    macros.RebuildSecondaryList(true);
    first_ = &AddDevice(u"Device1", u"TIWAY Secondary", kFirst, 500, 2);
    second_ = &AddDevice(u"Device2", u"TIWAY Secondary", kSecond, 500, 2);
    second_->driverNum = 1;  // the device's number in its channel, as the server gives it
    host_->StartChannel(*channel_);
  }

  driver_test::FakeTag& Tag(driver_test::FakeDevice& device, const WCHAR* address, bool scanned = true,
                            int readWrite = 1) {
    return PtyLineTest::Tag(device, address, DATATYPE_WORD, readWrite, scanned);
  }

  sim::HostAdapter505 adapter_{sim::HostAdapter505::Kind::UnilinkMhiu};
  sim::Simulator sim_{adapter_};
  sim::PtyServer line_{sim_};
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(TiwaySerialLineTest, TwoSecondariesAndAMacroReadWriteAndOutlastASilence) {
  adapter_.SetWord(kFirst, kV, 100, 1111);
  adapter_.SetWord(kSecond, kV, 100, 2222);
  adapter_.SetWord(kSecond, kV, 52, 3333);
  auto& first = Tag(*first_, u"V100");
  auto& second = Tag(*second_, u"V100");
  auto& macro = Tag(*second_, u"#001V52", true, 0);
  ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(first) && LastGoodNumber(second) && LastGoodNumber(macro); },
                       std::chrono::seconds(30)))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGoodNumber(first), 1111.0);
  EXPECT_EQ(LastGoodNumber(second), 2222.0);
  EXPECT_EQ(LastGoodNumber(macro), 3333.0);

  auto& written = Tag(*second_, u"V101", false);
  ASSERT_TRUE(driver_test::WriteNumber(*host_, written, VT_UI2, 4321));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1; }));
  EXPECT_NE(written.writes.Events().front().result, 0);
  EXPECT_EQ(adapter_.Word(kSecond, kV, 101), 4321);

  sim_.SetPlan(sim::FaultPlan().For(sim_.Requests() + 1, 6, {.kind = sim::FaultKind::Silent}));
  ASSERT_TRUE(RunUntil([&] { return !first.reports.Events().back().good; })) << sim_.Record().Dump();
  adapter_.SetWord(kFirst, kV, 100, 1234);
  ASSERT_TRUE(RunUntil([&] { return LastGoodNumber(first) == 1234.0; }, std::chrono::seconds(30)))
      << sim_.Record().Dump();
}

}  // namespace
}  // namespace nx::ti505
