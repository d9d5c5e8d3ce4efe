// Timed waits on the tick source: on a simulated tick a wait ends when the test moves the
// tick, not when real time passes, also across the 32-bit wrap; on the real tick it ends
// after its time.
#include "platform/sync/tick_wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sync/ordered_mutex.h"

namespace nx::sync {
namespace {

using namespace std::chrono_literals;

// The start is 16 below the wrap, so a time-out of 40 falls due at tick 24. At tick 0, 16 have
// elapsed and 24 are left; 23 more leave 1, and the last one passes it.
TEST(TickWaitTest, ADeadlineCountsAcrossTheWrap) {
  nx::win::SimulatedTick tick(0xFFFFFFF0);
  const nx::win::ScopedTickSource scope(tick);
  const TickDeadline deadline(40);
  tick.Advance(0x10);  // the tick wraps to 0
  EXPECT_EQ(tick.Now(), 0u);
  EXPECT_EQ(deadline.Left(), 24u);
  EXPECT_EQ(deadline.Elapsed(), 16u);
  tick.Advance(23);
  EXPECT_FALSE(deadline.Passed());
  tick.Advance(1);
  EXPECT_TRUE(deadline.Passed());
  // An infinite deadline reports the infinite value itself as the time left.
  EXPECT_EQ(TickDeadline(TickDeadline::kTickInfinite).Left(), TickDeadline::kTickInfinite);
}

TEST(TickWaitTest, AWaitOnASimulatedTickEndsWhenTheTickMovesPastItsTimeOut) {
  nx::win::SimulatedTick tick(0xFFFFFFFE);  // two milliseconds before the wrap
  const nx::win::ScopedTickSource scope(tick);
  OrderedMutex mutex(LockLevel::kDriverLeaf);
  // The _any kind is needed because OrderedMutex is not a std::mutex.
  std::condition_variable_any changed;
  std::atomic<bool> waiting{false};
  auto waited = std::async(std::launch::async, [&] {
    std::unique_lock lock(mutex);
    // Set just before the wait begins. The 50 ms check that follows also gives the waiter time to
    // take its deadline before the tick moves; a deadline taken later would count from the moved
    // tick.
    waiting = true;
    return WaitOnTick(changed, lock, 100, [] { return false; });
  });
  while (!waiting) std::this_thread::yield();
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout) << "real time does not end a wait on the tick";
  tick.Advance(99);
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout) << "one millisecond is still to go";
  tick.Advance(1);
  ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
  // The condition never holds, so false here means the time-out ended the wait.
  EXPECT_FALSE(waited.get());
}

TEST(TickWaitTest, AWaitEndsAsSoonAsItsConditionHoldsOnEitherTick) {
  for (const bool simulated : {true, false}) {
    SCOPED_TRACE(simulated ? "simulated tick" : "real tick");
    nx::win::SimulatedTick tick;
    // Filled only for the simulated case. Declared before the future, it is destroyed after it, so
    // the tick source stays in place until the waiting thread is done.
    std::optional<nx::win::ScopedTickSource> scope;
    if (simulated) scope.emplace(tick);
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    auto waited = std::async(std::launch::async, [&] {
      std::unique_lock lock(mutex);
      // The time-out cannot end this wait within the 5 s allowed below: the simulated tick never
      // moves, and the real one needs a minute.
      return WaitOnTick(changed, lock, 60000, [&] { return ready; });
    });
    {
      std::lock_guard lock(mutex);
      ready = true;
    }
    changed.notify_all();
    ASSERT_EQ(waited.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(waited.get());
  }
}

TEST(TickWaitTest, OnTheRealTickAWaitAndAPauseLastTheirTime) {
  // Fails at once if a simulated source is still installed, as the waits below would then never
  // end.
  ASSERT_TRUE(nx::win::TickIsReal());
  std::mutex mutex;
  std::condition_variable changed;
  std::unique_lock lock(mutex);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitOnTick(changed, lock, 30, [] { return false; }));
  // One millisecond less than asked, to allow for the tick's coarser steps.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 29ms);
  const auto paused = std::chrono::steady_clock::now();
  PauseOnTick(20);
  EXPECT_GE(std::chrono::steady_clock::now() - paused, 19ms);
}

TEST(TickWaitTest, APauseOnASimulatedTickLastsUntilTheTickHasMoved) {
  // One millisecond before the wrap, so the pause of 10 ends at tick 9.
  nx::win::SimulatedTick tick(0xFFFFFFFF);
  const nx::win::ScopedTickSource scope(tick);
  EXPECT_FALSE(nx::win::TickIsReal());
  auto paused = std::async(std::launch::async, [] { PauseOnTick(10); });
  EXPECT_EQ(paused.wait_for(30ms), std::future_status::timeout);
  tick.Advance(10);
  EXPECT_EQ(paused.wait_for(5s), std::future_status::ready);
}

}  // namespace
}  // namespace nx::sync
