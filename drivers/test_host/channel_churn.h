// What the churn tests of drivers with threads of their own share: a channel started and
// stopped again and again while its tags scan, each stop timed (a deletion must end at once:
// no completion from the driver's threads may wait on the channel being deleted), and the
// process's threads counted before and after (it must come back to them).
//   const driver_test::ThreadBaseline threads;
//   ... the host, channel and tags ...
//   EXPECT_LT(driver_test::ChurnChannel(host, channel, tags, {.cycles = 10, .awaited = ...}), 2s);
//   EXPECT_TRUE(threads.Settled());
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "tests/support/thread_count.h"

namespace nx::driver_test {

using nx::test::ProcessThreadCount;

// The process's threads when it is made (the runtime's first thread started and joined, so that
// it is counted), and whether the process comes back to them.
class ThreadBaseline {
 public:
  ThreadBaseline() : m_threads(ProcessThreadCount()) {}

  bool Settled() const {
    for (int i = 0; i < 200; ++i) {
      if (ProcessThreadCount() <= m_threads) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::size_t m_threads = 0;
};

struct ChurnPlan {
  int cycles = 10;
  // Once the channel started and its tags scan: what the cycle waits for before the stop (the
  // peer heard the driver, a report came), read from its state at that moment.
  std::function<std::function<bool()>()> awaited;
  // What must hold by the stop, read the same way; by default what the cycle waits for.
  std::function<std::function<bool()>()> required = {};
  // The host's tick moved on by `tickMs` every `pause` of real time while the cycle waits, at
  // most 400 times.
  DWORD tickMs = 20;
  std::chrono::milliseconds pause{2};
  std::function<void()> afterStop = {};
};

// Runs the plan's cycles on `channel` with `tags`; returns the longest stop. A cycle that ends
// without what it requires is a failure naming it; the channel is stopped all the same.
inline std::chrono::milliseconds ChurnChannel(DriverHost& host, FakeChannel& channel, const std::vector<FakeTag*>& tags,
                                              const ChurnPlan& plan) {
  std::chrono::milliseconds longest{0};
  for (int cycle = 0; cycle < plan.cycles; ++cycle) {
    host.StartChannel(channel);
    for (FakeTag* tag : tags) {
      EXPECT_TRUE(host.AddTag(*tag));
      host.StartScan(*tag);
    }
    const std::function<bool()> done = plan.awaited();
    const std::function<bool()> required = plan.required ? plan.required() : done;
    for (int wait = 0; wait < 400 && !done(); ++wait) {
      host.Tick().Advance(plan.tickMs);
      std::this_thread::sleep_for(plan.pause);
    }
    EXPECT_TRUE(required()) << "cycle " << cycle;
    const auto began = std::chrono::steady_clock::now();
    host.StopChannel(channel);
    longest = std::max(longest,
                       std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began));
    if (plan.afterStop) plan.afterStop();
  }
  return longest;
}

}  // namespace nx::driver_test
