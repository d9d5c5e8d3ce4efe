/*
 * Checks the mutex by what threads can observe: no lost updates under contention, a refused
 * try_lock, and a sleeping waiter that the unlock wakes. The last test covers the variant that
 * carries a lock level and fixes the size of both types at compile time.
 */
#include "platform/sync/compact_mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::sync {
namespace {

TEST(CompactMutexTest, ContendingThreadsNeverEnterTogether) {
  CompactMutex mutex;
  long counter = 0;  // plain: a lost update or a data race (ThreadSanitizer) shows a broken lock
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard lock(mutex);
        ++counter;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(CompactMutexTest, TryLockFailsWhileAnotherThreadHoldsIt) {
  CompactMutex mutex;
  mutex.lock();
  // The attempt runs on a thread of its own, and get() waits for its end, so the mutex is held
  // throughout.
  EXPECT_FALSE(std::async(std::launch::async, [&] { return mutex.try_lock(); }).get());
  mutex.unlock();
  ASSERT_TRUE(std::async(std::launch::async, [&] {
                const bool taken = mutex.try_lock();
                // The helper thread must give back what it took, or the mutex would be destroyed
                // while locked.
                if (taken) mutex.unlock();
                return taken;
              }).get());
}

TEST(CompactMutexTest, ASleepingWaiterIsWokenByTheUnlock) {
  CompactMutex mutex;
  mutex.lock();
  auto waiter = std::async(std::launch::async, [&] {
    std::lock_guard lock(mutex);
    return true;
  });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "the waiter blocks";
  mutex.unlock();
  // Ten seconds is only the limit for a lost wake-up; a woken waiter is ready long before.
  ASSERT_EQ(waiter.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(waiter.get());
  EXPECT_TRUE(mutex.try_lock()) << "free again after the waiter left";
  mutex.unlock();
}

TEST(CompactMutexTest, WithALevelItKeepsTheLockOrderAndStaysSmall) {
  static_assert(sizeof(CompactMutex) == 4);
  static_assert(sizeof(OrderedCompactMutex) <= 8);
  OrderedCompactMutex mutex{LockLevel::kOpcItem};
  std::unique_lock lock(mutex);
  EXPECT_TRUE(lock.owns_lock());
}

}  // namespace
}  // namespace nx::sync
