// The processor counter against mpstat (package sysstat) over the same second, with threads
// keeping CPUs busy.
#include <gtest/gtest.h>

#include "platform/pdh/pdh.h"
#include "platform/pdh/tests/cpu_load.h"

namespace {

TEST(PdhProcessorCounter, AgreesWithMpstatUnderLoad) {
  // Two spinning threads keep the load well away from zero, so two readings of an idle machine
  // cannot agree by chance.
  nx::pdh::test::BusyThreads busy(2);
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  PDH_HCOUNTER counter = nullptr;
  ASSERT_EQ(PdhAddCounterW(query, u"\\\\localhost\\Processor(_Total)\\% Processor Time", 0, &counter),
            PDH_CSTATUS_VALID_DATA);
  // A rate needs two samples, so mpstat's second lies between them and both sides measure nearly
  // the same time. The threads may stop only after the second sample.
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  const double mpstat = nx::pdh::test::MpstatBusyPercent();
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  busy.Stop();
  if (mpstat < 0) GTEST_SKIP() << "no mpstat (package sysstat)";
  PDH_FMT_COUNTERVALUE value{};
  ASSERT_EQ(PdhGetFormattedCounterValue(counter, PDH_FMT_DOUBLE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  // The tolerance is five percentage points, as the two intervals do not start and end at exactly
  // the same moment.
  EXPECT_NEAR(value.doubleValue, mpstat, 5.0);
  EXPECT_GT(value.doubleValue, 0.0);
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

}  // namespace
