// The single-instance lock over a real lock file and local socket, and the stop by signal.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/service/instance_lock.h"
#include "platform/service/process_priority.h"
#include "platform/service/stop_signals.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace nx::service {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  InstanceLockTest() { ::setenv("XDG_RUNTIME_DIR", folder.Os("x").parent_path().string().c_str(), 1); }
  ~InstanceLockTest() override { ::unsetenv("XDG_RUNTIME_DIR"); }
  TempFolder folder;
};

TEST_F(InstanceLockTest, OneOwnerHearsTheRequestsOfLaterStarts) {
  InstanceLock first("Global\\nexhost");
  ASSERT_TRUE(first.IsOwner());
  EXPECT_EQ(first.LockPath(), folder.Os("Global_nexhost.lock").string());
  std::mutex lock;
  std::vector<std::string> requests;
  ASSERT_TRUE(first.Listen([&](std::string_view request) {
    std::lock_guard guard(lock);
    requests.emplace_back(request);
  }));

  InstanceLock second("Global\\nexhost");
  EXPECT_FALSE(second.IsOwner());
  EXPECT_FALSE(second.Listen([](std::string_view) {})) << "only the owner listens";
  EXPECT_TRUE(second.SendToOwner("show"));
  EXPECT_TRUE(nx::test::WaitUntil([&] {
    std::lock_guard guard(lock);
    return requests == std::vector<std::string>{"show"};
  }));

  first.Release();
  EXPECT_FALSE(second.SendToOwner("show")) << "nobody listens after the owner ended";
  InstanceLock third("Global\\nexhost");
  EXPECT_TRUE(third.IsOwner()) << "the lock is free again";
}

TEST_F(InstanceLockTest, NoOwnerNoListener) {
  InstanceLock lock("solo");
  ASSERT_TRUE(lock.IsOwner());
  EXPECT_FALSE(lock.SendToOwner("show")) << "the owner is not listening";
}

TEST(StopSignalsTest, TheFirstSignalCallsTheHandlerOnceAndTheFormerHandlerComesBack) {
  static std::atomic<int> former{0};
  auto* previous = std::signal(SIGTERM, [](int) { ++former; });
  std::atomic<int> calls{0};
  std::atomic<int> received{0};
  {
    StopSignals signals([&](int signal) {
      received = signal;
      ++calls;
    });
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_TRUE(nx::test::WaitUntil([&] { return calls.load() == 1; }));
    EXPECT_EQ(received.load(), SIGTERM);
  }
  EXPECT_EQ(calls.load(), 1);
  std::raise(SIGTERM);
  EXPECT_EQ(former.load(), 1);
  std::signal(SIGTERM, previous);
}

TEST(ProcessPriorityTest, AnAffinityNeedsAProcessor) {
  EXPECT_FALSE(SetProcessAffinity(0)) << "no processor at all is refused";
  EXPECT_TRUE(SetProcessAffinity(0xFFFFFFFFu)) << "every processor there is";
}

}  // namespace
}  // namespace nx::service
