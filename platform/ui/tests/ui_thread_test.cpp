#include "platform/ui/ui_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/sync/current_thread.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/message_queue.h"

namespace {

using namespace nx::ui;

// A user-interface thread that pumps until it is told to quit. `Hold` keeps it busy (not
// pumping) until `Free`.
class UiThread {
 public:
  UiThread() {
    m_thread = std::thread([this] {
      m_registered.set_value(RegisterUiThread());
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
      UnregisterUiThread();
    });
    EXPECT_TRUE(m_registered.get_future().get());
  }
  ~UiThread() {
    Free();
    PostToUiThread([] { PostQuitMessage(0); });
    m_thread.join();
    CloseHandle(m_busy);
    CloseHandle(m_free);
  }
  void Hold() {
    ASSERT_TRUE(PostToUiThread([this] {
      SetEvent(m_busy);
      WaitForSingleObject(m_free, 10000);
    }));
    ASSERT_EQ(WaitForSingleObject(m_busy, 10000), WAIT_OBJECT_0);
  }
  void Free() { SetEvent(m_free); }

 private:
  HANDLE m_busy = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE m_free = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::promise<bool> m_registered;
  std::thread m_thread;
};

TEST(UiThreadTest, WithoutAUiThreadWorkIsRefused) {
  EXPECT_FALSE(IsUiThread());
  EXPECT_FALSE(PostToUiThread([] {}));
  EXPECT_FALSE(SendToUiThread([] { return LRESULT{1}; }, 100));
}

TEST(UiThreadTest, SentAndPostedWorkRunsOnTheUiThread) {
  UiThread ui;
  EXPECT_FALSE(RegisterUiThread());  // the role is taken
  EXPECT_FALSE(IsUiThread());
  auto uiThreadId = SendToUiThread([] { return static_cast<LRESULT>(IsUiThread() ? GetCurrentThreadId() : 0); }, 10000);
  ASSERT_TRUE(uiThreadId);
  EXPECT_NE(*uiThreadId, 0);
  EXPECT_NE(*uiThreadId, static_cast<LRESULT>(GetCurrentThreadId()));

  auto ran = std::make_shared<std::promise<DWORD>>();
  EXPECT_TRUE(PostToUiThread([ran] { ran->set_value(GetCurrentThreadId()); }));
  EXPECT_EQ(static_cast<LRESULT>(ran->get_future().get()), *uiThreadId);

  // Work sent from the user-interface thread to itself runs at once.
  EXPECT_EQ(SendToUiThread([] { return SendToUiThread([] { return LRESULT{5}; }, 0).value_or(-1); }, 10000), 5);
}

TEST(UiThreadTest, WorkNotStartedWithinTheTimeOutNeverRuns) {
  UiThread ui;
  ui.Hold();
  auto ran = std::make_shared<std::atomic<bool>>(false);
  EXPECT_FALSE(SendToUiThread([ran] { return LRESULT{*ran = true}; }, 50));
  ui.Free();
  EXPECT_EQ(SendToUiThread([] { return LRESULT{2}; }, 10000), 2);  // the queue has moved on
  EXPECT_FALSE(*ran);
}

TEST(UiThreadTest, TheRoleEndsWithTheThread) {
  std::thread([] {
    EXPECT_TRUE(RegisterUiThread());
    EXPECT_TRUE(RegisterUiThread());
    EXPECT_TRUE(IsUiThread());
  }).join();
  EXPECT_FALSE(PostToUiThread([] {}));
  std::thread([] {
    EXPECT_TRUE(RegisterUiThread());  // free again
    UnregisterUiThread();
    EXPECT_FALSE(IsUiThread());
  }).join();
}

}  // namespace
