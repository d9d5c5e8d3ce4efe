// The worker that runs while the user-interface thread serves its messages: work that needs
// that thread ends, the wait for stuck work ends at its bound, and a throw ends the work.
#include "server/runtime/app/pumped_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/ui/ui_thread.h"

namespace nx::app {
namespace {

using namespace std::chrono_literals;

class PumpedWorkerTest : public ::testing::Test {
 protected:
  PumpedWorkerTest() { ui::RegisterUiThread(); }
  ~PumpedWorkerTest() override { ui::UnregisterUiThread(); }
};

TEST_F(PumpedWorkerTest, WorkThatNeedsTheWaitingThreadEnds) {
  std::atomic<bool> served{false};
  const bool ended = RunInWorkerWhilePumping(
      [&] {
        // A client whose leave is handled on the user-interface thread.
        served = ui::SendToUiThread([] { return LRESULT{1}; }, 10000).value_or(0) == 1;
      },
      20s, 10ms);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(served.load());
}

TEST_F(PumpedWorkerTest, TheWaitForStuckWorkEndsAtItsBound) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  const auto start = std::chrono::steady_clock::now();
  const bool ended = RunInWorkerWhilePumping(
      [release, finished] {
        while (!release->load()) std::this_thread::sleep_for(5ms);
        *finished = true;
      },
      300ms, 50ms);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(ended);
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 5s);
  // The worker goes on alone with what it owns and ends when it can.
  *release = true;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!finished->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(finished->load());
}

TEST_F(PumpedWorkerTest, AThrowEndsTheWork) {
  EXPECT_TRUE(RunInWorkerWhilePumping([] { throw std::runtime_error("a module failed to stop"); }, 20s, 10ms));
}

}  // namespace
}  // namespace nx::app
