// A device access object's worker paces its passes by the device's query interval on the
// tick: on a simulated tick the next pass comes when the tick has moved by the interval (also
// across its wrap), not after that much real time; a stop ends the wait at once, and a drain
// a wait inside a pass.
#include "drivers/dbsim/odbc_common/device_access.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "drivers/dbsim/odbc_common/device_prop.h"
#include "platform/win/clock.h"
#include "tests/support/wait_until.h"

namespace nx::odbc_common {
namespace {

using namespace std::chrono_literals;

// Counts its passes; it has no data source. A pass that settles waits inside the pass, as a
// trigger column's read does, for `settleMs` of the tick.
class CountingAccess final : public CDeviceAccess {
 public:
  explicit CountingAccess(COdbcDeviceProp& settings, int settleMs = 0)
      : CDeviceAccess(nullptr, &settings, nullptr, nullptr), m_settleMs(settleMs) {}
  ~CountingAccess() override { Stop(); }

  std::atomic<int> passes{0};
  std::atomic<bool> settling{false};
  std::atomic<bool> passEnded{false};

 protected:
  void Process() override {
    const auto lock = LockForPass();
    ++passes;
    if (m_settleMs == 0) return;
    settling = true;
    passEnded = WaitInPass(std::chrono::milliseconds(m_settleMs));
    settling = false;
  }

 private:
  const int m_settleMs;
};

TEST(DeviceAccessTest, PassesComeEveryQueryIntervalOfTheTickAndAStopEndsTheWait) {
  nx::win::SimulatedTick tick(0xFFFFFF00);
  const nx::win::ScopedTickSource scope(tick);
  COdbcDeviceProp settings(nullptr);
  settings.SetQueryInterval(60000);
  CountingAccess access(settings);
  ASSERT_TRUE(access.Start());
  ASSERT_TRUE(nx::test::WaitUntil([&] { return access.passes.load() == 1; }, 5s));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(access.passes.load(), 1) << "real time brings no pass";
  tick.Advance(59999);  // past the wrap
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(access.passes.load(), 1) << "a millisecond of the interval is left";
  tick.Advance(1);
  EXPECT_TRUE(nx::test::WaitUntil([&] { return access.passes.load() == 2; }, 5s))
      << "the tick has moved by the interval";

  const auto start = std::chrono::steady_clock::now();
  access.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "the stop ends the interval's wait";
  EXPECT_EQ(access.passes.load(), 2);
}

// A drain waits for the pass that runs, and that pass ends its settling wait at once, also on
// a tick that does not move.
TEST(DeviceAccessTest, ADrainEndsAPassThatWaitsInsideIt) {
  nx::win::SimulatedTick tick(1000);
  const nx::win::ScopedTickSource scope(tick);
  COdbcDeviceProp settings(nullptr);
  settings.SetQueryInterval(60000);
  CountingAccess access(settings, 60000);
  ASSERT_TRUE(access.Start());
  ASSERT_TRUE(nx::test::WaitUntil([&] { return access.settling.load(); }, 5s));
  auto drained = std::async(std::launch::async, [&] { access.Drain(); });
  const bool prompt = drained.wait_for(1s) == std::future_status::ready;
  if (!prompt) tick.Advance(60000);  // lets a pass that waits for the tick end
  drained.wait();
  EXPECT_TRUE(prompt) << "the drain waited for the pass's wait";
  EXPECT_TRUE(access.passEnded.load()) << "the pass was told to end";
  EXPECT_EQ(access.passes.load(), 1);
}

}  // namespace
}  // namespace nx::odbc_common
