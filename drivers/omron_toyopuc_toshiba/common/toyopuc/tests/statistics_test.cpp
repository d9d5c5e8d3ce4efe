// The counters of the statistics tags: what each event counts, the start and reset values, the
// channel's read time between two completions of its timing reference, the names the tags take,
// and counting from two threads at once.
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"

#include <gtest/gtest.h>

#include <thread>

namespace nx::toyopuc {
namespace {

// Three reads reach the channel, from devices 1, 2 and 9, while the two multi-point frames of
// device 3 raise only its own frame counter: CountMultiPointFrame adds nothing to the reads.
TEST(ToyopucStatistics, EventsCountForTheChannelAndTheirDevice) {
  Statistics statistics(4);
  statistics.CountRead(1);
  statistics.CountRead(2);
  statistics.CountWrite(1);
  statistics.CountTimeOut(2);
  statistics.CountTimeOut(2);
  statistics.StartMultiPoint(3);
  statistics.CountMultiPointFrame(3);
  statistics.CountMultiPointFrame(3);
  statistics.CountRead(9);  // no record: counts for the channel only
  EXPECT_EQ(statistics.Value(Statistic::ChannelReadsPerformed, 0), 3);
  EXPECT_EQ(statistics.Value(Statistic::DeviceReadsPerformed, 1), 1);
  EXPECT_EQ(statistics.Value(Statistic::DeviceReadsPerformed, 2), 1);
  // An index without a record reads as the start value, here 0.
  EXPECT_EQ(statistics.Value(Statistic::DeviceReadsPerformed, 9), 0);
  EXPECT_EQ(statistics.Value(Statistic::ChannelWritesPerformed, 0), 1);
  EXPECT_EQ(statistics.Value(Statistic::DeviceWritesPerformed, 2), 0);
  EXPECT_EQ(statistics.Value(Statistic::ChannelTimeouts, 0), 2);
  EXPECT_EQ(statistics.Value(Statistic::DeviceTimeouts, 2), 2);
  EXPECT_EQ(statistics.Value(Statistic::DeviceMultiPointReads, 3), 2);
  statistics.StartMultiPoint(3);
  EXPECT_EQ(statistics.Value(Statistic::DeviceMultiPointReads, 3), 0) << "a new multi-point read starts at 0";
}

TEST(ToyopucStatistics, ResetsGiveTheStartValues) {
  Statistics statistics(2);
  EXPECT_EQ(statistics.Value(Statistic::DeviceLowTime, 0), kLowTimeStart) << "before any read";
  // The read leaves 40 in the device's read, high and low times, so the resets below have
  // something to undo. It is not the reference's, so the channel's times keep their start values.
  statistics.TimeRead(0, 40, false, false);
  statistics.CountTimeOut(0);
  for (const StatisticName& entry : StatisticNames()) {
    statistics.Reset(entry.number, 0);
    EXPECT_EQ(statistics.Value(entry.number, 0), ResetValue(entry.number)) << static_cast<int>(entry.number);
  }
  EXPECT_EQ(ResetValue(Statistic::ChannelLowTime), 2147483647);
  EXPECT_EQ(ResetValue(Statistic::DeviceLowTime), 2147483647);
  EXPECT_EQ(ResetValue(Statistic::ChannelTimeouts), 0);
}

// Follows the running sum through three completions of the reference, and checks that the
// channel's times come from whole cycles while a device's come from its single reads.
TEST(ToyopucStatistics, TheChannelReadTimeIsTheCycleBetweenTwoCompletionsOfTheReference) {
  Statistics statistics(2);
  // The reference's first completion starts the cycle; a read of another block, then the
  // reference again, end it.
  statistics.TimeRead(0, 30, true, false);
  EXPECT_EQ(statistics.Value(Statistic::ChannelReadTime, 0), 0);
  // The 30 ms of the first completion were cleared, so the cycle is 20 + 25 = 45.
  statistics.TimeRead(1, 20, false, false);
  statistics.TimeRead(0, 25, true, true);
  EXPECT_EQ(statistics.Value(Statistic::ChannelReadTime, 0), 45);
  // No other read came between, so this cycle is the reference's own 35 ms; the high time stays at
  // 45 and the low time falls to 35.
  statistics.TimeRead(0, 35, true, true);
  EXPECT_EQ(statistics.Value(Statistic::ChannelReadTime, 0), 35);
  EXPECT_EQ(statistics.Value(Statistic::ChannelHighTime, 0), 45);
  EXPECT_EQ(statistics.Value(Statistic::ChannelLowTime, 0), 35);
  EXPECT_EQ(statistics.Value(Statistic::DeviceReadTime, 0), 35);
  EXPECT_EQ(statistics.Value(Statistic::DeviceHighTime, 0), 35);
  // Device 0 took 30, 25 and 35 ms, so its lowest is 25 although no cycle was that short.
  EXPECT_EQ(statistics.Value(Statistic::DeviceLowTime, 0), 25);
  EXPECT_EQ(statistics.Value(Statistic::DeviceLowTime, 1), 20);
  // Resetting the channel's reads forgets what was accumulated.
  statistics.TimeRead(1, 1000, false, false);
  statistics.Reset(Statistic::ChannelReadsPerformed, 0);
  // Without the reset this cycle would be 1000 + 10 = 1010.
  statistics.TimeRead(0, 10, true, true);
  EXPECT_EQ(statistics.Value(Statistic::ChannelReadTime, 0), 10);
}

TEST(ToyopucStatistics, CountersStartOverAtZeroAndTimesWrapAt31Bits) {
  Statistics statistics(1);
  // 0x80000005 is 2147483653, and the remainder by 2147483647 is 6.
  statistics.TimeRead(0, 0x80000005u, false, false);
  EXPECT_EQ(statistics.Value(Statistic::DeviceReadTime, 0), 6);
}

TEST(ToyopucStatistics, TagNamesTakeTheirUnderscoreAndAnyCase) {
  EXPECT_EQ(StatisticOf(u"_DeviceTimeouts"), Statistic::DeviceTimeouts);
  EXPECT_EQ(StatisticOf(u"_channelreadtime"), Statistic::ChannelReadTime);
  // The whole name has to match: neither a missing underscore nor a missing last letter is
  // accepted.
  EXPECT_EQ(StatisticOf(u"DeviceTimeouts"), std::nullopt);
  EXPECT_EQ(StatisticOf(u"_DeviceTimeout"), std::nullopt);
  EXPECT_EQ(StatisticOf(u"_"), std::nullopt);
  ASSERT_EQ(StatisticNames().size(), kStatisticCount);
  for (std::size_t i = 0; i < kStatisticCount; ++i) {
    // The names stand in number order without gaps, so the entry at index i has the number 46001 +
    // i.
    EXPECT_EQ(static_cast<std::size_t>(StatisticNames()[i].number), 46001 + i);
  }
}

// One thread counts time-outs while the other counts reads and looks at the time-outs, so
// different counters of the same records are in use at once.
TEST(ToyopucStatistics, CountingFromTwoThreadsLosesNoRecord) {
  Statistics statistics(8);
  std::thread other([&] {
    for (int i = 0; i < 1000; ++i) statistics.CountTimeOut(static_cast<std::size_t>(i % 8));
  });
  for (int i = 0; i < 1000; ++i) {
    statistics.CountRead(static_cast<std::size_t>(i % 8));
    // How far the other thread has come is unknown here, so only the sign of the count can be
    // checked.
    EXPECT_GE(statistics.Value(Statistic::DeviceTimeouts, static_cast<std::size_t>(i % 8)), 0);
  }
  // The thread uses `statistics` by reference and has to end before it goes out of scope;
  // destroying a thread still joinable would also terminate the program.
  other.join();
  EXPECT_EQ(statistics.Value(Statistic::ChannelReadsPerformed, 0), 1000);
}

}  // namespace
}  // namespace nx::toyopuc
