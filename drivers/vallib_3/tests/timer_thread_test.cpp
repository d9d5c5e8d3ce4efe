// The timer thread: passes with the elapsed tick (across its wrap), a prompt stop, and a
// bounded stop when a pass does not return.
#include "drivers/vallib_3/timer_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "drivers/test_host/recorder.h"
#include "platform/win/clock.h"

namespace {

using namespace std::chrono_literals;
using nx::driver_test::WaitUntil;

TEST(TimerThreadTest, PassesGetTheElapsedTickAcrossItsWrap) {
  nx::win::SimulatedTick tick(0xFFFFFFF0u);
  nx::win::ScopedTickSource scope(tick);
  std::atomic<DWORD> total{0};
  std::atomic<int> passes{0};
  CTimerThread timer;
  timer.Start([&](DWORD elapsedMs) {
    total += elapsedMs;
    ++passes;
  });
  ASSERT_TRUE(WaitUntil([&] { return passes.load() > 0; }));
  tick.Advance(0x30);  // wraps to 0x20
  ASSERT_TRUE(WaitUntil([&] { return total.load() == 0x30; }));
  tick.Advance(5);
  ASSERT_TRUE(WaitUntil([&] { return total.load() == 0x35; }));
  EXPECT_TRUE(timer.Stop());
}

// Passes that take a few milliseconds each still come every 10 ms on the real tick: the
// schedule does not slip by the time a pass takes (100 passes a second; at most 71 if it did).
TEST(TimerThreadTest, PassesKeepTheirScheduleWhileEachTakesTime) {
  std::atomic<int> passes{0};
  CTimerThread timer;
  timer.Start([&](DWORD) {
    ++passes;
    std::this_thread::sleep_for(4ms);
  });
  const DWORD start = GetTickCount();
  const int before = passes.load();
  std::this_thread::sleep_for(1s);
  const int counted = passes.load() - before;
  const DWORD measuredMs = nx::win::TickElapsed(GetTickCount(), start);
  EXPECT_TRUE(timer.Stop());
  EXPECT_GE(counted * 10, static_cast<int>(measuredMs) * 80 / 100) << counted << " passes in " << measuredMs << " ms";
  EXPECT_LE(counted * 10, static_cast<int>(measuredMs) + 20) << counted << " passes in " << measuredMs << " ms";
}

TEST(TimerThreadTest, StopsPromptlyAndCanStartAgain) {
  CTimerThread timer;
  std::atomic<int> passes{0};
  for (int round = 0; round < 3; ++round) {
    timer.Start([&](DWORD) { ++passes; });
    timer.Start([](DWORD) { FAIL() << "a running timer is not started twice"; });
    EXPECT_TRUE(timer.IsRunning());
    const int before = passes.load();
    ASSERT_TRUE(WaitUntil([&] { return passes.load() > before; }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(timer.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(timer.IsRunning());
  }
}

TEST(TimerThreadTest, StopGivesUpOnAStuckPassAfterItsBound) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto passState = std::make_shared<int>(0);  // owned by the pass; gone when the thread ends
  std::weak_ptr<int> threadAlive = passState;
  std::atomic<bool> inPass{false};
  {
    CTimerThread timer(50);
    timer.Start([state = std::move(passState), released, &inPass](DWORD) {
      inPass = true;
      released.wait();
    });
    ASSERT_TRUE(WaitUntil([&] { return inPass.load(); }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(timer.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  }
  release.set_value();
  EXPECT_TRUE(WaitUntil([&] { return threadAlive.expired(); }));
}

}  // namespace
