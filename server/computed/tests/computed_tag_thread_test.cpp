// The computed tag thread: one Process(100) per 100 ms of the tick, counted from the end of
// the previous pass, and a prompt stop.
#include "server/computed/computed_tag_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/win/clock.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"

namespace {

using namespace std::chrono_literals;

// Polls in real time, since the simulated tick stands still while a test waits. The condition is
// tested before the deadline, and false means that the limit ran out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// Counts its passes and the milliseconds they were given; a pass may take tick time.
class PassCounter final : public CAdvancedTag {
 public:
  PassCounter() : CAdvancedTag(kAverage, true) { SetName(u"Counter"); }
  void Activate() override {}
  void Deactivate() override {}
  void Process(DWORD milliseconds) override {
    // The total is updated before the count, so a test that sees the new count also sees the
    // milliseconds that belong to it.
    total += milliseconds;
    // Runs before the pass is counted, so during the first pass the count still reads 0.
    if (onPass) onPass();
    ++passes;
  }
  int Refresh() override { return 0; }
  bool References(const WCHAR*) override { return false; }

  std::atomic<int> passes{0};
  std::atomic<DWORD> total{0};
  // Set it before the thread starts, as the pass reads it without a lock.
  std::function<void()> onPass;
};

class ComputedTagThreadTest : public ::testing::Test {
 protected:
  ComputedTagThreadTest() {
    m_root.SetName(u"_AdvancedTags");
    m_root.AddTag(m_counter, false);
  }

  // The start lies 64 ms before the 32-bit wrap, so the first 100 ms end at tick 36. Elapsed time
  // has to come from an unsigned difference, not from comparing tick values.
  nx::win::SimulatedTick m_tick{0xFFFFFFC0u};  // wraps during the test
  nx::win::ScopedTickSource m_scope{m_tick};
  CAdvancedTagGroup m_root;
  PassCounter* m_counter = new PassCounter();
  // Declared last and so destroyed first, while the root it walks and the tick source it reads
  // still exist.
  CComputedTagThread m_thread;
};

TEST_F(ComputedTagThreadTest, OnePassWithTheNominal100MsPer100MsOfTheTick) {
  m_thread.Start(m_root);
  // Real time passes but the tick does not move, so a pass here would mean that the thread follows
  // another clock.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(m_counter->passes.load(), 0) << "the first pass comes 100 ms after the start";
  // 99 ms must give no pass and one more must give it, which pins the limit at exactly 100.
  m_tick.Advance(99);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(m_counter->passes.load(), 0);
  m_tick.Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return m_counter->passes.load() == 1; }));
  // The next wait counts from the end of the pass, so a tick moved before the thread waits again
  // would not count towards it.
  std::this_thread::sleep_for(20ms);  // the thread is waiting again
  m_tick.Advance(100);
  ASSERT_TRUE(WaitUntil([&] { return m_counter->passes.load() == 2; }));
  EXPECT_EQ(m_counter->total.load(), 200u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(m_thread.Stop());
  // The tick is not moved, so Stop has to wake the waiting thread and cannot rely on the next 100
  // ms running out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_FALSE(m_thread.IsRunning());
}

TEST_F(ComputedTagThreadTest, ASlowPassDelaysTheNextAndStillCounts100) {
  m_counter->onPass = [this] {
    if (m_counter->passes.load() == 0) m_tick.Advance(350);  // the first pass takes 350 ms
  };
  m_thread.Start(m_root);
  m_tick.Advance(100);
  ASSERT_TRUE(WaitUntil([&] { return m_counter->passes.load() == 1; }));
  // If the wait counted from the start of the pass, the 350 ms spent in it would make another pass
  // due at once.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(m_counter->passes.load(), 1) << "the wait starts again after the pass";
  m_tick.Advance(100);
  ASSERT_TRUE(WaitUntil([&] { return m_counter->passes.load() == 2; }));
  // The tick moved 100 + 350 + 100 = 550 ms, yet the two passes were given 100 each: lost time is
  // not made up.
  EXPECT_EQ(m_counter->total.load(), 200u);
  EXPECT_TRUE(m_thread.Stop());
}

TEST_F(ComputedTagThreadTest, StopsPromptlyAndStartsAgain) {
  for (int round = 0; round < 3; ++round) {
    m_thread.Start(m_root);
    m_thread.Start(m_root);  // already running: nothing
    // The counter keeps its value over the rounds, so each round compares with the count at its
    // start.
    const int before = m_counter->passes.load();
    m_tick.Advance(100);
    ASSERT_TRUE(WaitUntil([&] { return m_counter->passes.load() > before; }));
    EXPECT_TRUE(m_thread.Stop());
  }
  EXPECT_TRUE(m_thread.Stop()) << "a stopped thread stops again";
}

}  // namespace
