#include "platform/sync/swmr_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace nx::sync {
namespace {

class SwmrGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SWMRGInitialize(&guard_, nullptr)); }
  void TearDown() override { SWMRGDelete(&guard_); }

  // Whether a writer could enter now, asked from another thread (the guard's mutex belongs to
  // the thread that takes it); the writer leaves at once.
  bool WriterCouldEnter() {
    return std::async(std::launch::async,
                      [this] {
                        if (SWMRGWaitToWrite(&guard_, 0) != WAIT_OBJECT_0) return false;
                        SWMRGDoneWriting(&guard_);
                        return true;
                      })
        .get();
  }

  SWMRG guard_;
};

TEST_F(SwmrGuardTest, WriterWaitsUntilTheLastReaderLeaves) {
  ASSERT_EQ(SWMRGWaitToRead(&guard_, INFINITE), WAIT_OBJECT_0);
  ASSERT_EQ(SWMRGWaitToRead(&guard_, INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(WriterCouldEnter());
  SWMRGDoneReading(&guard_);
  EXPECT_FALSE(WriterCouldEnter()) << "one reader is still inside";
  SWMRGDoneReading(&guard_);
  EXPECT_TRUE(WriterCouldEnter());
}

TEST_F(SwmrGuardTest, ReaderTimesOutWhileAWriterIsInsideAndIsNotCounted) {
  std::promise<void> entered, leave;
  std::thread writer([&] {
    SWMRGWaitToWrite(&guard_, INFINITE);
    entered.set_value();
    leave.get_future().wait();
    SWMRGDoneWriting(&guard_);
  });
  entered.get_future().wait();
  EXPECT_EQ(SWMRGWaitToRead(&guard_, 20), WAIT_TIMEOUT);
  leave.set_value();
  writer.join();
  EXPECT_TRUE(WriterCouldEnter()) << "the timed-out reader must not count as inside";
}

TEST_F(SwmrGuardTest, WritersExcludeReadersAndEachOther) {
  // Readers check that no writer is inside; writers that they are alone.
  std::atomic<int> writers{0}, readers{0};
  std::atomic<bool> breach{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (t % 2 == 0) {
          WriteLock lock(guard_);
          if (++writers != 1 || readers != 0) breach = true;
          --writers;
        } else {
          ReadLock lock(guard_);
          ++readers;
          if (writers != 0) breach = true;
          --readers;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(breach);
  EXPECT_TRUE(WriterCouldEnter());
}

TEST(SwmrGuardNames, SuffixTooLongFailsAndLeavesNoHandles) {
  SWMRG guard;
  const std::u16string suffix(100, u'x');
  EXPECT_FALSE(SWMRGInitialize(&guard, suffix.c_str()));
  EXPECT_EQ(guard.hMutexNoWriter, nullptr);
  EXPECT_EQ(guard.hEventNoReaders, nullptr);
  EXPECT_EQ(guard.hSemNumReaders, nullptr);
}

}  // namespace
}  // namespace nx::sync
