// The timer thread: passes with the elapsed tick (across its wrap), a prompt stop, and a
// bounded stop when a pass does not return.
#include "drivers/vallib_3/timer_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>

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
