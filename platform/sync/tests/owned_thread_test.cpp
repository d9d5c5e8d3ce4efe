// The owned thread: a join with a bound gives up while the routine runs and leaves the
// thread owned; once the routine has returned the join succeeds.
#include "platform/sync/owned_thread.h"

#include <gtest/gtest.h>

#include <future>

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

}  // namespace
