// The processor counter against mpstat (package sysstat) over the same second, with threads
// keeping CPUs busy.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pdh/pdh.h"

namespace {

// 100 minus mpstat's %idle and %iowait of all CPUs over one second; negative when mpstat is
// missing or says nothing we can read.
double MpstatBusyPercent() {
  FILE* out = popen("LC_ALL=C mpstat -u 1 1 2>/dev/null", "r");
  if (out == nullptr) return -1;
  std::string text;
  char chunk[512];
  while (fgets(chunk, sizeof(chunk), out) != nullptr) text += chunk;
  pclose(out);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Average:")) continue;
    std::istringstream fields(line);
    std::string label, cpu;
    double usr, nice, sys, iowait, irq, soft, steal, guest, gnice, idle;
    fields >> label >> cpu >> usr >> nice >> sys >> iowait >> irq >> soft >> steal >> guest >> gnice >> idle;
    if (!fields.fail() && cpu == "all") return 100.0 - idle - iowait;
  }
  return -1;
}

TEST(PdhProcessorCounter, AgreesWithMpstatUnderLoad) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int i = 0; i < 2; ++i) {
    busy.emplace_back([&stop] {
      volatile unsigned spin = 0;
      while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  PDH_HCOUNTER counter = nullptr;
  ASSERT_EQ(PdhAddCounterW(query, u"\\\\localhost\\Processor(_Total)\\% Processor Time", 0, &counter),
            PDH_CSTATUS_VALID_DATA);
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  const double mpstat = MpstatBusyPercent();
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  stop = true;
  for (auto& t : busy) t.join();
  if (mpstat < 0) GTEST_SKIP() << "no mpstat (package sysstat)";
  PDH_FMT_COUNTERVALUE value{};
  ASSERT_EQ(PdhGetFormattedCounterValue(counter, PDH_FMT_DOUBLE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  EXPECT_NEAR(value.doubleValue, mpstat, 5.0);
  EXPECT_GT(value.doubleValue, 0.0);
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

}  // namespace
