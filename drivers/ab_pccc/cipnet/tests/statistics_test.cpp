// The statistics block: counting, the rates after the first second, reset, report, and the
// statistics tags.
#include "drivers/ab_pccc/cipnet/settings/statistics.h"

#include <gtest/gtest.h>

#include "common/contract/model_info.h"

namespace nx::cipnet {
namespace {

TEST(CipnetStatistics, RatesStartAfterTheFirstSecond) {
  PerformanceStatistics s;
  s.Start(1000);
  s.UpdateTime(1900);
  for (int i = 0; i < 4; ++i) s.CountRead(ReadKind::SymbolicDevice);
  s.CountPacketSent();
  EXPECT_EQ(*s.Value(kStatAvgTagsRead), 0.0);
  EXPECT_EQ(*s.Value(kStatAvgPacketsSent), 0.0);
  s.UpdateTime(3500);
  s.CountRead(ReadKind::SymbolicArrayBlockCache);
  EXPECT_EQ(*s.Value(kStatTagsRead), 5.0);
  EXPECT_EQ(*s.Value(kStatAvgTagsRead), 2.0);
  EXPECT_EQ(*s.Value(kStatAvgPacketsSent), 0.0) << "a rate changes only with its own count";
  EXPECT_EQ(*s.Value(kStatFirstRead + 7), 4.0);
  EXPECT_EQ(*s.Value(kStatElapsed), 2500.0);
}

TEST(CipnetStatistics, TurnaroundUndoResetAndWrap) {
  PerformanceStatistics s;
  s.Start(0xFFFFFF00u);
  s.UpdateTime(0x100);
  EXPECT_EQ(*s.Value(kStatElapsed), static_cast<double>(0xFF + 0x100));
  EXPECT_EQ(*s.Value(kStatAvgTurnaround), 0.0);
  s.AddTurnaround(30);
  s.AddTurnaround(10);
  s.CountPacketReceived();
  s.CountPacketReceived();
  EXPECT_EQ(*s.Value(kStatAvgTurnaround), 20.0);
  s.CountRead(ReadKind::PhysicalBlockCache);
  s.CountRead(ReadKind::UndoPhysicalBlockCache);
  EXPECT_EQ(*s.Value(kStatFirstRead + 1), 0.0);
  EXPECT_EQ(*s.Value(kStatTagsRead), 0.0);
  EXPECT_EQ(*s.Value(kStatReset), 0.0);
  EXPECT_FALSE(s.Value(14).has_value());
  EXPECT_FALSE(s.Value(22).has_value());
  s.Reset(0x200);
  EXPECT_TRUE(s.Started());
  EXPECT_EQ(*s.Value(kStatPacketsReceived), 0.0);
  s.UpdateTime(0x300);
  EXPECT_EQ(*s.Value(kStatElapsed), 256.0);
}

TEST(CipnetStatistics, ReportLines) {
  PerformanceStatistics s;
  s.Start(0);
  s.UpdateTime(2000);
  s.CountRead(ReadKind::PhysicalNonBlockDevice);
  const auto device = s.Report(PerformanceStatistics::Level::Device, u"DEVICE C:D STATISTICS");
  ASSERT_EQ(device.size(), 18u);
  EXPECT_EQ(device[0], std::u16string(101, u'-'));
  EXPECT_EQ(device[2], u"Elapsed Time = 2 sec.");
  EXPECT_EQ(device[7], u"Physical Non Block Device Reads = 1");
  EXPECT_EQ(device[11], u"Tags Read = 1");
  EXPECT_EQ(device[14], u"Avg. Device Turn Around Time = 0 ms.");
  EXPECT_EQ(device[17], u"Avg. Tag Reads/Sec = 0.5");
  const auto driver = s.Report(PerformanceStatistics::Level::Driver, u"DRIVER STATISTICS (ALL CHANNELS)");
  EXPECT_EQ(driver.size(), 17u);
  EXPECT_EQ(driver[0], std::u16string(101, u'*'));
}

TEST(CipnetStatistics, TagsByName) {
  ASSERT_NE(FindStatisticsTag(u"_psreset"), nullptr);
  EXPECT_TRUE(FindStatisticsTag(u"_PSReset")->writable);
  EXPECT_EQ(FindStatisticsTag(u"_PSAvgTagsReadPerSecond")->id, kStatAvgTagsRead);
  EXPECT_EQ(FindStatisticsTag(u"_PSReset2"), nullptr);
  CModelInfo info;
  AddStatisticsModelTags(info);
  ASSERT_EQ(info.GetNumTags(), 17u);
  EXPECT_EQ(CString(info.GetTag(0).GetText()), CString(u"_PSReset"));
}

}  // namespace
}  // namespace nx::cipnet
