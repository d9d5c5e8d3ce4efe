// The terminal view's lock: a driver's thread gives up after its bounded wait while the
// user-interface thread holds the lock (a long paint), and takes it once it is free.
#include "server/ui/diagnostics/view_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/sync/scoped_lock.h"

namespace nx::diagnostics {
namespace {

TEST(ViewLockTest, AWaitForTheLockEndsWhenItsTimeIsUp) {
  ViewLock lock;
  std::promise<void> held;
  std::promise<void> release;
  std::thread painter([&] {
    nx::sync::ScopedLock hold(lock);
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(lock.TryLockFor(std::chrono::milliseconds(20)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the wait is bounded";
  release.set_value();
  painter.join();
  ASSERT_TRUE(lock.TryLockFor(std::chrono::milliseconds(20)));
  EXPECT_TRUE(lock.TryLockFor(std::chrono::milliseconds(0))) << "the holder takes it again";
  lock.Unlock();
  lock.Unlock();
}

}  // namespace
}  // namespace nx::diagnostics
