// The intervals between the successive reads of a tag in the driver test host, as the scan
// benchmarks count them: their mean and the share of them longer than 1.5 times the scan rate
// (a period skipped whole).
#pragma once

#include <chrono>
#include <vector>

#include "drivers/test_host/fake_tag.h"

namespace nx::bench {

struct ReadIntervals {
  double count = 0;
  double totalMs = 0;
  double longer = 0;  // longer than 1.5 times the scan rate

  // Counts the intervals between the tag's reports.
  void Add(const std::vector<nx::driver_test::TagReport>& reports, double scanRateMs) {
    for (std::size_t i = 1; i < reports.size(); ++i) {
      const std::chrono::duration<double, std::milli> interval = reports[i].received - reports[i - 1].received;
      count += 1;
      totalMs += interval.count();
      longer += interval.count() > 1.5 * scanRateMs ? 1 : 0;
    }
  }
  double MeanMs() const { return count > 0 ? totalMs / count : 0; }
  double LongShare() const { return count > 0 ? longer / count : 0; }
};

}  // namespace nx::bench
