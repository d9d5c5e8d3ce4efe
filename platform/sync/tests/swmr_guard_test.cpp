#include "platform/sync/swmr_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/clock.h"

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

// A wait's time-out counts on the tick: on a simulated one it ends when the tick has moved past
// it, not after its time of real waiting.
TEST_F(SwmrGuardTest, TimedWaitsCountOnTheTick) {
  struct Case {
    const char* what;
    bool holderWrites;  // what is inside while the other waits
  };
  for (const Case& c : {Case{"a reader waits for a writer", true}, Case{"a writer waits for a reader", false}}) {
    SCOPED_TRACE(c.what);
    nx::win::SimulatedTick tick(0xFFFFFFF0);
    const nx::win::ScopedTickSource scope(tick);
    std::promise<void> entered, leave;
    std::thread holder([&] {
      if (c.holderWrites) {
        SWMRGWaitToWrite(&guard_, INFINITE);
      } else {
        SWMRGWaitToRead(&guard_, INFINITE);
      }
      entered.set_value();
      leave.get_future().wait();
      if (c.holderWrites) {
        SWMRGDoneWriting(&guard_);
      } else {
        SWMRGDoneReading(&guard_);
      }
    });
    entered.get_future().wait();
    auto waited = std::async(std::launch::async, [&] {
      return c.holderWrites ? SWMRGWaitToRead(&guard_, 2000) : SWMRGWaitToWrite(&guard_, 2000);
    });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    tick.Advance(2000);
    ASSERT_EQ(waited.wait_for(std::chrono::milliseconds(1000)), std::future_status::ready)
        << "the tick has passed the time-out";
    EXPECT_EQ(waited.get(), static_cast<DWORD>(WAIT_TIMEOUT));
    leave.set_value();
    holder.join();
    EXPECT_TRUE(WriterCouldEnter()) << "the waiter that timed out holds nothing";
  }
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

// The writer's thread owns the guard: it may enter again and read while it writes, and only
// its own last leaving lets others in. Unbalanced leaving changes nothing and never blocks.
TEST_F(SwmrGuardTest, TheWritersThreadMayEnterAgainAndReadWhileWriting) {
  ASSERT_EQ(SWMRGWaitToWrite(&guard_, 0), WAIT_OBJECT_0);
  ASSERT_EQ(SWMRGWaitToWrite(&guard_, 0), WAIT_OBJECT_0);
  ASSERT_EQ(SWMRGWaitToRead(&guard_, 0), WAIT_OBJECT_0);
  SWMRGDoneReading(&guard_);
  std::async(std::launch::async, [this] { SWMRGDoneWriting(&guard_); }).get();  // not its writer
  EXPECT_FALSE(WriterCouldEnter());
  SWMRGDoneWriting(&guard_);
  EXPECT_FALSE(WriterCouldEnter()) << "entered twice, left once";
  SWMRGDoneWriting(&guard_);
  EXPECT_TRUE(WriterCouldEnter());
  SWMRGDoneWriting(&guard_);
  SWMRGDoneReading(&guard_);
  EXPECT_TRUE(WriterCouldEnter()) << "leaving without entering counts nothing";
}

// Many guards used at once by many threads do not wait on one another: a writer inside one
// guard keeps no reader of another guard out.
TEST_F(SwmrGuardTest, GuardsOfDifferentDataAreIndependent) {
  SWMRG other;
  ASSERT_TRUE(SWMRGInitialize(&other, nullptr));
  ASSERT_EQ(SWMRGWaitToWrite(&guard_, 0), WAIT_OBJECT_0);
  EXPECT_EQ(std::async(std::launch::async,
                       [&] {
                         const DWORD result = SWMRGWaitToRead(&other, 0);
                         if (result == WAIT_OBJECT_0) SWMRGDoneReading(&other);
                         return result;
                       })
                .get(),
            static_cast<DWORD>(WAIT_OBJECT_0));
  SWMRGDoneWriting(&guard_);
  SWMRGDelete(&other);
}

TEST(SwmrGuardNames, ANamedGuardFailsAndLeavesNothing) {
  for (const std::u16string& suffix : {std::u16string(u"Area1"), std::u16string(100, u'x')}) {
    SWMRG guard;
    EXPECT_FALSE(SWMRGInitialize(&guard, suffix.c_str()));
    EXPECT_EQ(guard.state, nullptr);
  }
}

}  // namespace
}  // namespace nx::sync
