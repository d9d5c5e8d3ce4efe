// The statistics tags of a channel and its devices as a client reads and writes them through
// the module: counted by the traffic, reset by any write, the channel's read time as the cycle
// of its reads from the second read of its reference on.
#include <gtest/gtest.h>

#include <chrono>

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tests/toyopuc_host_test.h"
#include "tests/sim/fault_plan.h"

namespace nx::toyopuc::eth {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

class ToyopucStatisticsTest : public ToyopucHostTest {
 protected:
  FakeTag& Statistic(const WCHAR* name) { return Scan(name, DATATYPE_LONG, 50); }
  bool ReadsAtLeast(const FakeTag& tag, double least) {
    return GoodReport(tag, [least](const TagReport& r) { return r.number >= least; });
  }
};

TEST_F(ToyopucStatisticsTest, TrafficCountsAndAWriteResetsAtOnce) {
  Open(u"PC2/PC2 Interchange");
  device_->requestTimeoutMs = 100;
  device_->attempts = 0;
  simulator_.SetPlan(sim::FaultPlan().For(1, 2, {.kind = FaultKind::Silent}));
  FakeTag& word = Scan(u"D0100", DATATYPE_WORD);
  FakeTag& timeouts = Statistic(u"_ChannelTimeouts");
  FakeTag& deviceTimeouts = Statistic(u"_DeviceTimeouts");
  FakeTag& reads = Statistic(u"_DeviceReadsPerformed");
  FakeTag& writes = Statistic(u"_ChannelWritesPerformed");
  EXPECT_TRUE(ReadsAtLeast(timeouts, 2));
  EXPECT_TRUE(ReadsAtLeast(deviceTimeouts, 2));
  EXPECT_TRUE(ReadsAtLeast(reads, 3));
  EXPECT_EQ(Write(word, Number(VT_UI2, 9)), true);
  EXPECT_TRUE(ReadsAtLeast(writes, 1));

  // The client sees the reset value at once.
  const std::size_t reports = timeouts.reports.Count();
  EXPECT_EQ(Write(timeouts, Number(VT_I4, 5)), true);
  const std::vector<TagReport> after = timeouts.reports.Events();
  ASSERT_GT(after.size(), reports);
  EXPECT_TRUE(after[reports].good);
  EXPECT_EQ(after[reports].number, 0);
  EXPECT_TRUE(ReadsAtLeast(deviceTimeouts, 2)) << "the device's own counter stays";
}

TEST_F(ToyopucStatisticsTest, ALowTimeResetIsSeenAtTheNextRead) {
  Open(u"PC2/PC2 Interchange");
  // A read of no time at all has no low time.
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Late, .ms = 30}));
  Scan(u"D0100", DATATYPE_WORD, 60000);
  FakeTag& low = Statistic(u"_DeviceLowTime");
  EXPECT_TRUE(GoodReport(low, [](const TagReport& r) { return r.number < 2147483647; }));
  const std::size_t reports = low.reports.Count();
  EXPECT_EQ(Write(low, Number(VT_I4, 1)), true);
  EXPECT_TRUE(Until([&] {
    const std::vector<TagReport> seen = low.reports.Events();
    return seen.size() > reports && seen.back().good && seen.back().number == 2147483647;
  }));
}

TEST_F(ToyopucStatisticsTest, TheChannelReadTimeIsTheReadsCycleFromTheSecondReadOn) {
  Open(u"PC2/PC2 Interchange");
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Late, .ms = 150}));
  FakeTag& word = Scan(u"D0100", DATATYPE_WORD, 10);
  FakeTag& readTime = Statistic(u"_ChannelReadTime");
  FakeTag& deviceTime = Statistic(u"_DeviceReadTime");
  EXPECT_TRUE(GoodReport(word, [](const TagReport&) { return true; }));
  EXPECT_TRUE(GoodReport(readTime, [](const TagReport& r) { return r.number >= 140 && r.number < 1000; }));
  EXPECT_TRUE(GoodReport(deviceTime, [](const TagReport& r) { return r.number >= 140 && r.number < 1000; }));
  // Before the reference's second read there is no cycle yet.
  EXPECT_EQ(readTime.reports.Events().front().number, 0);
}

}  // namespace
}  // namespace nx::toyopuc::eth
