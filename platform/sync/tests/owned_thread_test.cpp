// The owned thread: a join with a bound gives up while the routine runs and leaves the
// thread owned; once the routine has returned the join succeeds. A thread that overran is
// retired without anything waiting for it; a priority the system refuses falls back to normal.
#include "platform/sync/owned_thread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <future>
#include <memory>

namespace {

TEST(OwnedThreadTest, BoundedJoinGivesUpWhileTheRoutineRunsAndJoinsOnceItEnded) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  nx::sync::OwnedThread thread;
  EXPECT_TRUE(thread.Join(0)) << "nothing started: nothing to wait for";
  ASSERT_TRUE(thread.Start([released] { released.wait(); }));
  EXPECT_FALSE(thread.Start([] {})) << "one thread at a time";
  EXPECT_FALSE(thread.Join(20));
  EXPECT_TRUE(thread.Owned());
  EXPECT_FALSE(thread.Ended());
  release.set_value();
  EXPECT_TRUE(thread.Join(10000));
  EXPECT_FALSE(thread.Owned());
  EXPECT_TRUE(thread.Start([] {})) << "a joined thread makes room for the next";
}

TEST(OwnedThreadTest, DestroyingWaitsForARunningRoutine) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool finished = false;
  {
    nx::sync::OwnedThread thread;
    ASSERT_TRUE(thread.Start([released, &finished] {
      released.wait();
      finished = true;
    }));
    release.set_value();
  }
  EXPECT_TRUE(finished);
}

TEST(OwnedThreadTest, AThreadThatOverranIsRetiredAndEndsOnItsOwn) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto ended = std::make_shared<std::atomic<bool>>(false);
  {
    nx::sync::OwnedThread thread;
    ASSERT_TRUE(thread.Start([released, ended] {
      released.wait();
      ended->store(true);
    }));
    EXPECT_FALSE(thread.JoinOrRetire(20)) << "still running: let go";
    EXPECT_FALSE(thread.Owned());
    EXPECT_TRUE(thread.Start([] {})) << "the owner may start another";
    EXPECT_TRUE(thread.JoinOrRetire(10000));
  }  // nothing waits for the retired thread here
  EXPECT_FALSE(ended->load());
  release.set_value();
  for (int i = 0; i < 10000 && !ended->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(ended->load());
}

TEST(OwnedThreadTest, ATimeCriticalThreadRunsRealTimeWhereGrantedAndNormalOtherwise) {
  std::promise<int> policy;
  nx::sync::OwnedThread thread;
  ASSERT_TRUE(thread.Start([&policy] { policy.set_value(sched_getscheduler(0)); }, THREAD_PRIORITY_TIME_CRITICAL));
  const int seen = policy.get_future().get();
  EXPECT_TRUE(seen == SCHED_FIFO || seen == SCHED_OTHER) << seen;
  EXPECT_TRUE(thread.Join(10000));
}

}  // namespace
