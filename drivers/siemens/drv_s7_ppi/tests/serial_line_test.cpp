// The driver module as it ships: the framework's serial port on a pseudo-terminal pair whose
// other end two simulated S7-200 stations share (2 and 3, 9600 baud, 8 data bits, even parity,
// 1 stop bit). Reads and writes of both go through the acknowledge and the polls, and a
// station that falls silent fails its reads while the other reads on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "drivers/siemens/tests/sim/s7/ppi_station.h"
#include "tests/sim/pty_line_test.h"
#include "tests/sim/simulator.h"

namespace nx::s7ppi {
namespace {

using driver_test::FakeTag;
using driver_test::TagReport;

constexpr LONG kPort = 15;
constexpr std::uint8_t kVMemory = 0x84;

class PpiSerialLineTest : public sim::PtyLineTest {
 protected:
  void SetUp() override {
    for (sim::PpiStation* station : {&station2_, &station3_}) station->Memory().SetArea(kVMemory, 1, sim::Bytes(256));
    if (!OpenLine(line_, {.module = S7_PPI_MODULE, .port = kPort, .parity = 'E'})) GTEST_SKIP();
    first_ = &AddDevice(u"Device1", u"S7-200", 2, 300, 2);
    second_ = &AddDevice(u"Device2", u"S7-200", 3, 300, 2);
    second_->driverNum = 1;
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(driver_test::FakeDevice& device, const WCHAR* address, DATATYPE type) {
    return PtyLineTest::Tag(device, address, type);
  }
  static void SetWord(sim::PpiStation& station, std::size_t at, std::uint16_t value) {
    station.Memory().PutWord(kVMemory, 1, at, value);
  }

  sim::PpiStation station2_{2};
  sim::PpiStation station3_{3};
  sim::Simulator sim2_{station2_};
  sim::Simulator sim3_{station3_};
  sim::PtyServer line_{{&sim2_, &sim3_}};
  driver_test::FakeDevice* first_ = nullptr;
  driver_test::FakeDevice* second_ = nullptr;
};

TEST_F(PpiSerialLineTest, TwoStationsReadAndWriteAndASilentOneFailsAlone) {
  SetWord(station2_, 10, 253);
  SetWord(station3_, 10, 1200);
  FakeTag& v2 = Tag(*first_, u"V10", DATATYPE_WORD);
  FakeTag& v3 = Tag(*second_, u"V10", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(v2) && LastGood(v3); })) << sim2_.Record().Dump();
  EXPECT_EQ(LastGood(v2), 253.0);
  EXPECT_EQ(LastGood(v3), 1200.0);

  FakeTag& written = second_->AddTag(u"W", u"V20", DATATYPE_WORD, 100);
  written.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(written));
  ASSERT_TRUE(host_->WriteWord(written, 4242, 1));
  ASSERT_TRUE(RunUntil([&] { return written.writes.Count() == 1; }));
  EXPECT_NE(written.writes.Events().front().result, 0);
  EXPECT_EQ(station3_.Memory().Word(kVMemory, 1, 20), 4242);

  sim2_.SetPlan(sim::FaultPlan().From(sim2_.Requests() + 1, {.kind = sim::FaultKind::Silent}));
  const std::size_t seen3 = v3.reports.Count();
  ASSERT_TRUE(RunUntil([&] {
    return v2.reports.CountIf([](const TagReport& r) { return !r.good; }) > 0 && v3.reports.Count() > seen3 + 2;
  })) << sim2_.Record().Dump();
  EXPECT_TRUE(v3.reports.Events().back().good) << "station 3 reads on";
}

}  // namespace
}  // namespace nx::s7ppi
