/*
 * Exercises the per-thread message queues: posted messages wait until their thread fetches them,
 * while a sent message runs the window's handler on the window's own thread and the sender waits
 * for the answer. Results depend on the calling thread, so many tests run on a fresh thread with
 * an empty queue or use a WindowThread as the other side. Events, promises and a latch fix the
 * order of steps between threads. The limits of 10000 ms keep a lost wake-up from hanging a test.
 */
#include "platform/sync/message_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <thread>
#include <vector>

#include "platform/sync/current_thread.h"
#include "platform/sync/kernel_api.h"
#include "platform/win/last_error.h"

namespace {

using nx::sync::CreateMessageWindow;
using nx::sync::DestroyMessageWindow;

// A thread that owns one window and pumps its messages until WM_QUIT. The window's handler
// is given by the test and runs on that thread.
class WindowThread {
 public:
  using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

  // Returns once the thread has stored its id and window. The promise orders those writes before
  // the end of the wait, so the getters need no lock.
  explicit WindowThread(Handler handler, bool pump = true) {
    m_thread = std::thread([this, handler = std::move(handler), pump] {
      m_threadId = GetCurrentThreadId();
      m_window = CreateMessageWindow(handler);
      m_ready.set_value();
      if (pump) {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
      } else {
        // Keeps the window alive while its thread serves neither posted nor sent messages, until
        // Release or the destructor sets the event.
        WaitForSingleObject(m_release, INFINITE);
      }
    });
    m_ready.get_future().wait();
  }
  ~WindowThread() {
    // Serves both kinds of thread: WM_QUIT ends a pumping one, the event ends a waiting one. The
    // handle may be closed only after the join, as the thread could still be waiting on it.
    PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
    SetEvent(m_release);
    m_thread.join();
    CloseHandle(m_release);
  }

  HWND Window() const { return m_window; }
  DWORD ThreadId() const { return m_threadId; }
  // For a thread made without a pump: lets it go on to its end.
  void Release() const { SetEvent(m_release); }

 private:
  // Manual-reset, so the event stays set when Release comes before the wait, and setting it again
  // in the destructor does no harm.
  HANDLE m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::promise<void> m_ready;
  HWND m_window = nullptr;
  DWORD m_threadId = 0;
  std::thread m_thread;
};

TEST(MessageQueueTest, PostedMessagesArriveInOrderUntilQuit) {
  std::vector<UINT> seen;
  std::promise<int> exitCode;
  std::promise<DWORD> threadId;
  std::thread loop([&] {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    // Handing over the id only now keeps the first post from reaching a thread that has no queue
    // yet.
    threadId.set_value(GetCurrentThreadId());
    while (GetMessageW(&message, nullptr, 0, 0)) seen.push_back(message.message);
    // GetMessageW ends the loop with 0 for WM_QUIT but still fills in the message, whose wParam is
    // the exit code 17.
    exitCode.set_value(static_cast<int>(message.wParam));
  });
  const DWORD id = threadId.get_future().get();
  for (UINT m = WM_USER; m < WM_USER + 5; ++m) EXPECT_TRUE(PostThreadMessageW(id, m, 0, 0));
  EXPECT_TRUE(PostThreadMessageW(id, WM_QUIT, 17, 0));
  EXPECT_EQ(exitCode.get_future().get(), 17);
  loop.join();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}));
  EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));  // its queue ended with it
}

TEST(MessageQueueTest, QuitComesAfterThePostedMessagesAndPassesEveryFilter) {
  std::thread([] {
    PostMessageW(nullptr, WM_USER + 1, 0, 0);
    // This marks the queue as quitting instead of adding a message in line, so the message posted
    // after it is still delivered first.
    PostQuitMessage(5);
    PostMessageW(nullptr, WM_USER + 2, 0, 0);
    MSG message{};
    EXPECT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 1u);
    EXPECT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_USER + 2u);
    // The filter admits WM_USER alone, yet the quit passes it and brings the 5 along.
    EXPECT_FALSE(GetMessageW(&message, nullptr, WM_USER, WM_USER));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 5u);
  }).join();
}

TEST(MessageQueueTest, PeekFiltersByRangeAndWindowAndCanLeaveTheMessage) {
  std::thread([] {
    HWND window = CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    PostMessageW(nullptr, WM_USER + 1, 1, 0);
    PostMessageW(window, WM_USER + 2, 2, 0);
    PostMessageW(nullptr, WM_USER + 3, 3, 0);
    MSG message{};
    // The range skips the older message with wParam 1 and finds 2. PM_NOREMOVE leaves it in the
    // queue, where the peek by window below still finds it.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 2u);
    // A window of -1 asks for messages posted to the thread itself, so number 2 is passed over
    // although it is older and in range.
    EXPECT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);  // thread messages only
    EXPECT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    EXPECT_EQ(message.hwnd, window);
    EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 1u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(DestroyMessageWindow(window));
  }).join();
}

TEST(MessageQueueTest, DispatchCallsTheWindowOfTheCallingThreadOnly) {
  std::vector<LPARAM> handled;
  HWND window = CreateMessageWindow([&](HWND self, UINT message, WPARAM, LPARAM l) -> LRESULT {
    EXPECT_EQ(message, WM_USER);
    handled.push_back(l);
    // The low byte of the window handle as the answer shows that the handler was given the right
    // window and that its result reached the caller.
    return static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(self) & 0xFF);
  });
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(PostMessageW(window, WM_USER, 0, 11));
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessageW(&message), static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(window) & 0xFF));
  // A send to a window of the calling thread runs the handler directly; no fetch or dispatch is
  // needed for the 12 to arrive.
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 12),
            static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(window) & 0xFF));

  std::thread([&] {
    // The message still names the window, but the handler must not run on a foreign thread: the
    // list below holds 11 only once.
    EXPECT_EQ(DispatchMessageW(&message), 0);  // not this thread's window
    EXPECT_FALSE(DestroyMessageWindow(window));
  }).join();
  EXPECT_EQ(handled, (std::vector<LPARAM>{11, 12}));

  EXPECT_TRUE(DestroyMessageWindow(window));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
  EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
  EXPECT_EQ(DispatchMessageW(&message), 0);
}

TEST(MessageQueueTest, SendRunsTheHandlerOnTheWindowsThread) {
  WindowThread target([](HWND, UINT message, WPARAM w, LPARAM) -> LRESULT {
    // The answer packs the handling thread and wParam into one number: thread 4321 with wParam 7
    // gives 4321007.
    return message == WM_USER ? static_cast<LRESULT>(GetCurrentThreadId()) * 1000 + static_cast<LRESULT>(w) : 0;
  });
  EXPECT_EQ(SendMessageW(target.Window(), WM_USER, 7, 0), static_cast<LRESULT>(target.ThreadId()) * 1000 + 7);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutW(target.Window(), WM_USER, 8, 0, SMTO_BLOCK, 10000, &result));
  EXPECT_EQ(result, static_cast<DWORD_PTR>(target.ThreadId()) * 1000 + 8);
}

TEST(MessageQueueTest, TimedOutSendIsWithdrawnWhenTheWindowNeverTookIt) {
  std::atomic<int> handled{0};
  WindowThread target([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return ++handled; }, false);
  // The first handler call would answer 1, so a result still at 99 shows that the timed-out send
  // wrote nothing.
  DWORD_PTR result = 99;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendMessageTimeoutW(target.Window(), WM_USER, 0, 0, SMTO_NORMAL, 50, &result), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(result, 99u);
  target.Release();  // the thread ends without ever pumping: nothing was left for it
  EXPECT_EQ(handled, 0);
}

TEST(MessageQueueTest, LateReplyAfterTimeOutIsDroppedAndTheNextSendGetsItsOwn) {
  HANDLE handlerStarted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE senderGaveUp = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WindowThread target([&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
    if (w == 1) {
      SetEvent(handlerStarted);
      // Holds message 1 until its sender has given up, so its answer of 10 comes too late. The
      // second send must then get 20 and not this leftover.
      WaitForSingleObject(senderGaveUp, 10000);
    }
    return static_cast<LRESULT>(w) * 10;
  });
  std::thread sender([&] {
    DWORD_PTR result = 0;
    EXPECT_EQ(SendMessageTimeoutW(target.Window(), WM_USER, 1, 0, SMTO_BLOCK, 200, &result), 0);
    EXPECT_EQ(result, 0u);
    SetEvent(senderGaveUp);
    EXPECT_TRUE(SendMessageTimeoutW(target.Window(), WM_USER, 2, 0, SMTO_BLOCK, 10000, &result));
    EXPECT_EQ(result, 20u);
  });
  // Proves that the time-out struck while the handler was running; a send withdrawn before it was
  // taken would never set this event.
  EXPECT_EQ(WaitForSingleObject(handlerStarted, 10000), WAIT_OBJECT_0);
  sender.join();
  CloseHandle(handlerStarted);
  CloseHandle(senderGaveUp);
}

TEST(MessageQueueTest, ThreadsSendingToEachOtherServeEachOther) {
  std::latch bothReady(2);
  std::atomic<HWND> windows[2] = {nullptr, nullptr};
  std::atomic<LRESULT> answers[2] = {0, 0};
  auto side = [&](int me) {
    const int other = 1 - me;
    windows[me] = CreateMessageWindow([&, me, other](HWND, UINT message, WPARAM w, LPARAM) -> LRESULT {
      // Replies that need the other side: a nested send back while the other waits on us.
      if (message == WM_USER + 1) return SendMessageW(windows[other], WM_USER + 2, w, 0) + 1;
      return static_cast<LRESULT>(w) * 100 + me;
    });
    // Neither side may send before both windows are stored, because the sends and the nested
    // replies read the other side's slot.
    bothReady.arrive_and_wait();
    // Neither thread pumps, so each is answered only because the other serves sends while waiting
    // in its own. Side 0 sends 1, side 1 asks back and gets 1 * 100 + 0, and returns 101; the
    // other way round it is 2 * 100 + 1 + 1 = 202.
    answers[me] = SendMessageW(windows[other], WM_USER + 1, static_cast<WPARAM>(me + 1), 0);
  };
  std::thread a(side, 0), b(side, 1);
  a.join();
  b.join();
  // Each side asks the other, which asks the first back (100 * w + the asked side's number),
  // and adds 1.
  EXPECT_EQ(answers[0], 101);
  EXPECT_EQ(answers[1], 202);
}

TEST(MessageQueueTest, BlockingSendServesNothingWhileItWaits) {
  std::atomic<LRESULT> innerAnswer{-1};
  WindowThread target([&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
    DWORD_PTR result = 0;
    HWND back = reinterpret_cast<HWND>(w);
    // A failed send is stored as 0, which tells it from the answer 5 and from the initial -1 of a
    // handler that never ran.
    innerAnswer = SendMessageTimeoutW(back, WM_USER, 0, 0, SMTO_NORMAL, 50, &result) ? static_cast<LRESULT>(result) : 0;
    return 1;
  });
  HWND mine = CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 5; });
  DWORD_PTR result = 0;
  EXPECT_TRUE(
      SendMessageTimeoutW(target.Window(), WM_USER, reinterpret_cast<WPARAM>(mine), 0, SMTO_BLOCK, 10000, &result));
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(innerAnswer, 0);  // the blocked sender did not answer in time

  EXPECT_EQ(SendMessageW(target.Window(), WM_USER, reinterpret_cast<WPARAM>(mine), 0), 1);
  EXPECT_EQ(innerAnswer, 5);  // a normal send serves incoming sends while it waits
  DestroyMessageWindow(mine);
}

TEST(MessageQueueTest, SendFailsWhenTheWindowsThreadEndsWithoutAnswering) {
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::promise<HWND> window;
  std::thread owner([&] {
    window.set_value(CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 1; }));
    // Wakes when a send arrives, and leaves without serving it.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &stop, FALSE, 10000, QS_SENDMESSAGE), WAIT_OBJECT_0 + 1);
  });
  HWND target = window.get_future().get();
  // This send is pending when the owner's thread ends, and the one after the join finds the window
  // already gone. Both must return 0 instead of waiting on.
  EXPECT_EQ(SendMessageW(target, WM_USER, 0, 0), 0);
  owner.join();
  DWORD_PTR result = 0;
  EXPECT_EQ(SendMessageTimeoutW(target, WM_USER, 0, 0, SMTO_NORMAL, 10000, &result), 0);
  CloseHandle(stop);
}

TEST(MessageQueueTest, MsgWaitWakesForObjectsForInputAndTimesOut) {
  std::thread([] {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 30, QS_ALLINPUT), WAIT_TIMEOUT);
    PostMessageW(nullptr, WM_USER, 0, 0);
    // The message waiting is a posted one, so a wait for sent messages alone does not see it.
    // These waits only report input and leave it in the queue.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_SENDMESSAGE), WAIT_TIMEOUT);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    SetEvent(event);
    // Event and message are both ready here, and the event is reported first.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    // Without handles the index for input is 0, so the same value now means the message that is
    // still queued.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    // Waiting for all objects together with input is refused.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
    CloseHandle(event);
  }).join();
}

TEST(MessageQueueTest, RegisteredMessagesAreStableAndIgnoreCase) {
  const UINT first = RegisterWindowMessageW(u"NxTestMessage");
  // 0xC000 to 0xFFFF is the range Windows sets aside for registered messages, clear of WM_USER and
  // its offsets.
  EXPECT_GE(first, 0xC000u);
  EXPECT_LE(first, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageW(u"nxtestMESSAGE"), first);
  const UINT second = RegisterWindowMessageW(u"NxTestMessage2");
  EXPECT_NE(second, first);
  EXPECT_GE(second, 0xC000u);
  // Another thread gets the same number, so threads can agree on a message by its name alone.
  EXPECT_EQ(std::async(std::launch::async, [] { return RegisterWindowMessageW(u"NXTESTMESSAGE"); }).get(), first);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
  EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

}  // namespace
