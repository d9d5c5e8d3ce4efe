/*
 * Checks window timers against a tick count that the test moves by hand, so that periods pass
 * without waiting. Advancing the tick alone delivers nothing: a due timer is noticed when messages
 * are pumped, and the window then records its ID. The last test uses the real clock.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/ui/message_pump.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "platform/win/clock.h"

namespace {

using namespace nx::ui;

class TickingWindow : public CWnd {
 public:
  TickingWindow() { CreateEx(0, u"Ticking", u"", WS_POPUP, CRect(), nullptr, 0); }
  std::vector<UINT_PTR> fired;

 protected:
  void OnTimer(UINT_PTR id) override { fired.push_back(id); }
};

class TimerTest : public ::testing::Test {
 protected:
  // Declared in order of need: the source refers to the tick, and the window's timers run on the
  // source.
  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource source{tick};
  TickingWindow window;
};

TEST_F(TimerTest, ADueTimerPutsOneMessageInTheQueue) {
  ASSERT_EQ(window.SetTimer(1, 250), 1u);
  tick.Advance(249);
  PumpMessages();
  EXPECT_TRUE(window.fired.empty());
  EXPECT_EQ(TimeToNextTimer(), 1u);
  tick.Advance(1);
  EXPECT_TRUE(window.fired.empty());  // nothing happens until the queue is taken
  PumpMessages();
  EXPECT_EQ(window.fired, std::vector<UINT_PTR>{1});
  // 10,000 ms cover forty periods of 250, yet only one message comes, and the next period counts
  // from there.
  tick.Advance(10000);
  PumpMessages();
  EXPECT_EQ(window.fired.size(), 2u);  // late, but once
  EXPECT_EQ(TimeToNextTimer(), 250u);
}

TEST_F(TimerTest, KillingATimerDropsItsWaitingMessage) {
  window.SetTimer(1, 100);
  window.SetTimer(2, 100);
  tick.Advance(100);
  // Puts both timers' messages in the queue before one timer is killed.
  PostDueTimers();
  window.KillTimer(1);
  PumpMessages();
  EXPECT_EQ(window.fired, std::vector<UINT_PTR>{2});
  EXPECT_FALSE(window.KillTimer(1));
}

TEST_F(TimerTest, RestartingATimerStartsItsPeriodAgain) {
  window.SetTimer(1, 100);
  tick.Advance(90);
  window.SetTimer(1, 100);
  // 180 ms after the first start but only 90 into the new period.
  tick.Advance(90);
  PumpMessages();
  EXPECT_TRUE(window.fired.empty());
  tick.Advance(10);
  PumpMessages();
  EXPECT_EQ(window.fired.size(), 1u);
}

// Global because a timer procedure is a plain function pointer and cannot capture.
std::vector<UINT_PTR> procCalls;
void RecordTimer(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) procCalls.push_back(id);
}

TEST_F(TimerTest, ATimerProcedureTakesThePlaceOfTheWindow) {
  procCalls.clear();
  window.SetTimer(7, 1, RecordTimer);  // raised to the shortest period
  tick.Advance(9);
  // The requested 1 ms became 10, so nothing fires after 9.
  PumpMessages();
  EXPECT_TRUE(procCalls.empty());
  tick.Advance(1);
  PumpMessages();
  EXPECT_EQ(procCalls, std::vector<UINT_PTR>{7});
  EXPECT_TRUE(window.fired.empty());
}

TEST_F(TimerTest, TimersBelongToTheWindowsThreadAndEndWithTheWindow) {
  UINT_PTR fromOtherThread = 1;
  std::thread([&] { fromOtherThread = SetTimer(window.m_hWnd, 3, 100, nullptr); }).join();
  EXPECT_EQ(fromOtherThread, 0u);
  window.SetTimer(4, 100);
  window.DestroyWindow();
  EXPECT_EQ(TimeToNextTimer(), INFINITE);
}

TEST(TimerRealTimeTest, TheMessageLoopWaitsForTheNextTimer) {
  TickingWindow window;
  window.SetTimer(1, 20);
  EXPECT_TRUE(RunMessageLoop([&] { return window.fired.size() >= 2; }));
}

}  // namespace
