/*
 * Checks the tick count and the wall clock through the Win32 calls, first with simulated sources
 * installed for a scope, then with the real clocks behind them.
 */
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/win/time.h"

namespace {

using nx::win::ScopedTickSource;
using nx::win::SimulatedTick;
using nx::win::TickElapsed;

TEST(ClockTick, SimulatedTickWrapsLikeTheRealOne) {
  SimulatedTick tick(0xFFFF'FFF0u);
  ScopedTickSource installed(tick);
  const DWORD since = GetTickCount();
  EXPECT_EQ(since, 0xFFFF'FFF0u);

  // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10, yet the unsigned difference from `since` is
  // still 0x20.
  tick.Advance(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);
  EXPECT_EQ(TickElapsed(GetTickCount(), since), 0x20u);

  tick.Set(since - 1);  // the longest measurable interval
  EXPECT_EQ(TickElapsed(GetTickCount(), since), 0xFFFF'FFFFu);
}

TEST(ClockTick, ScopesRestoreThePreviousSourceInStackOrder) {
  SimulatedTick outer(7);
  SimulatedTick inner(5);
  {
    ScopedTickSource a(outer);
    {
      ScopedTickSource b(inner);
      EXPECT_EQ(GetTickCount(), 5u);
    }
    EXPECT_EQ(GetTickCount(), 7u);
  }
  // Back on the steady clock: it moves with real time.
  const DWORD start = GetTickCount();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
  }
  // The lower bound leaves a millisecond of slack under the 20 waited; the upper one is wide
  // enough for a busy machine.
  const DWORD elapsed = TickElapsed(GetTickCount(), start);
  EXPECT_GE(elapsed, 19u);
  EXPECT_LT(elapsed, 10'000u);
}

TEST(ClockWall, RealClockFollowsTheSystemClock) {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  const auto unixSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // FILETIME counts 100 ns units from 1601, so 10,000,000 make a second, and 11,644,473,600
  // seconds lie between 1601 and 1970.
  const auto fileTimeSeconds = static_cast<long long>(nx::win::FileTimeToTicks(ft) / 10'000'000) - 11'644'473'600LL;
  EXPECT_NEAR(static_cast<double>(fileTimeSeconds), static_cast<double>(unixSeconds), 2.0);
}

}  // namespace
