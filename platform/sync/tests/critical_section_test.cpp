/*
 * Tests that the critical section lets its holder in again yet keeps other threads out, and that
 * the Interlocked functions return what callers build on: the new value from increment and
 * decrement, the old one from exchange and compare-exchange.
 */
#include "platform/sync/critical_section.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/sync/interlocked.h"

namespace {

TEST(CriticalSectionTest, ReentersForItsHolderAndExcludesOtherThreads) {
  CCriticalSection section{nx::sync::LockLevel::kRecords};
  long counter = 0;  // deliberately not atomic: only the lock keeps the increments apart
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        section.Lock();
        section.Lock();  // the holder enters again without blocking itself
        const long seen = counter;
        // This ends the inner take only. If it already let another thread in, that thread would
        // read the same count, and the total would fall short of 80000.
        section.Unlock();
        counter = seen + 1;
        section.Unlock();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kRounds);
}

TEST(InterlockedTest, OperationsReturnTheDocumentedValues) {
  LONG volatile value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  // The comparand is the last argument: 9 is not 4, so the 1 is not stored.
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 4), 9);  // no match: unchanged
  EXPECT_EQ(value, 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
  EXPECT_EQ(value, 1);

  LONG shared = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&shared);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared, 40000);
}

}  // namespace
