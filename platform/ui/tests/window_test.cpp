#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/controls.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

// Records what reaches it and what it leaves to the class.
class Watcher : public CWnd {
 public:
  int destroyed = 0;
  int finished = 0;
  int texts = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTEXT) ++texts;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void OnDestroy() override {
    ++destroyed;
    CWnd::OnDestroy();
  }
  void PostNcDestroy() override { ++finished; }
};

TEST(WindowTest, ControlsAreFoundByIdAsObjectsOfTheirClass) {
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, 0, 1);
  HWND button = parent.Add(WC_BUTTON, BS_PUSHBUTTON, 2);
  HWND label = parent.Add(WC_STATIC, 0, 3);
  EXPECT_NE(parent.GetDlgItemAs<CEdit>(1), nullptr);
  EXPECT_EQ(parent.GetDlgItemAs<CEdit>(2), nullptr);
  EXPECT_NE(parent.GetDlgItemAs<CButton>(2), nullptr);
  EXPECT_EQ(parent.GetDlgItem(1), parent.GetDlgItem(1));  // one object per window
  EXPECT_EQ(parent.GetDlgItem(4), nullptr);
  EXPECT_EQ(CWnd::FromHandle(edit)->GetParent(), &parent);

  // Siblings keep the dialog's order.
  EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), button);
  EXPECT_EQ(GetWindow(label, GW_HWNDPREV), button);
  EXPECT_EQ(GetWindow(label, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(button, GW_HWNDFIRST), edit);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), edit);
  EXPECT_TRUE(IsChild(parent, label));
}

TEST(WindowTest, StateFollowsTheWindowAndItsParents) {
  RecordingWindow parent;
  CWnd* edit = CWnd::FromHandle(parent.Add(WC_EDIT, 0, 1));
  EXPECT_FALSE(edit->EnableWindow(FALSE));
  EXPECT_TRUE(edit->EnableWindow(FALSE));
  EXPECT_FALSE(edit->IsWindowEnabled());
  EXPECT_TRUE(edit->EnableWindow(TRUE));

  EXPECT_TRUE(edit->IsWindowVisible());
  parent.ShowWindow(SW_HIDE);
  EXPECT_FALSE(edit->IsWindowVisible());  // hidden with its parent
  EXPECT_TRUE(edit->GetStyle() & WS_VISIBLE);
  parent.ShowWindow(SW_SHOW);

  edit->SetWindowText(u"text");
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, u"text");
  EXPECT_EQ(edit->GetWindowTextLength(), 4);
  WCHAR shortBuffer[3];
  EXPECT_EQ(edit->GetWindowText(shortBuffer, 3), 2);
  EXPECT_EQ(std::u16string(shortBuffer), u"te");
}

TEST(WindowTest, PlacesAreRelativeToTheParent) {
  RecordingWindow parent;  // at 100, 50
  CWnd* child = CWnd::FromHandle(parent.Add(WC_STATIC, 0, 1));
  child->MoveWindow(20, 30, 60, 10);
  CRect rect;
  child->GetWindowRect(rect);
  EXPECT_EQ(rect, CRect(120, 80, 180, 90));
  child->GetClientRect(rect);
  EXPECT_EQ(rect, CRect(0, 0, 60, 10));
  CPoint point(125, 85);
  child->ScreenToClient(&point);
  EXPECT_EQ(point, CPoint(5, 5));
}

TEST(WindowTest, FocusMovesWithNotifications) {
  RecordingWindow parent;
  HWND first = parent.Add(WC_EDIT, 0, 1);
  HWND second = parent.Add(WC_EDIT, 0, 2);
  SetFocus(first);
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(parent.IdsWith(EN_SETFOCUS), (std::vector<UINT>{1, 2}));
  EXPECT_EQ(parent.IdsWith(EN_KILLFOCUS), std::vector<UINT>{1});
  DestroyWindow(second);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(WindowTest, DestroyingAWindowTakesItsChildrenAndLeavesTheObjects) {
  Watcher parent;
  ASSERT_TRUE(parent.CreateEx(0, u"Frame", u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  Watcher child;
  ASSERT_TRUE(child.Create(WC_EDIT, u"", WS_VISIBLE, CRect(0, 0, 5, 5), &parent, 9));
  const HWND childWindow = child.m_hWnd;
  EXPECT_EQ(parent.GetDlgItem(9), &child);

  EXPECT_TRUE(parent.DestroyWindow());
  EXPECT_EQ(parent.m_hWnd, nullptr);
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(childWindow));
  EXPECT_EQ(CWnd::FromHandle(childWindow), nullptr);
  EXPECT_EQ(parent.destroyed + child.destroyed, 2);
  EXPECT_EQ(parent.finished + child.finished, 2);
}

TEST(WindowTest, AnObjectGoneBeforeItsWindowLeavesItSafely) {
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, 0, 1);
  {
    Watcher taker;
    ASSERT_TRUE(taker.SubclassWindow(edit));
    SetWindowTextW(edit, u"seen");
    EXPECT_EQ(taker.texts, 1);
  }
  EXPECT_TRUE(IsWindow(edit));  // taken over, not owned: the window lives on
  SetWindowTextW(edit, u"after");
  HWND made;
  {
    Watcher owner;
    ASSERT_TRUE(owner.Create(WC_EDIT, u"", 0, CRect(), &parent, 2));
    made = owner.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(made));  // made by the object: gone with it
}

// Deletes itself when its window is gone, from inside its own handler.
class SelfDeleting : public CWnd {
 public:
  explicit SelfDeleting(bool& deleted) : deleted_(deleted) {
    HandleCommand(1, [this] { DestroyWindow(); });
  }
  ~SelfDeleting() override { deleted_ = true; }

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  bool& deleted_;
};

TEST(WindowTest, AnObjectMayDeleteItselfWhileHandlingAMessage) {
  bool deleted = false;
  auto* window = new SelfDeleting(deleted);
  ASSERT_TRUE(window->CreateEx(0, u"Frame", u"", WS_POPUP, CRect(), nullptr, 0));
  SendMessageW(window->m_hWnd, WM_COMMAND, 1, 0);
  EXPECT_TRUE(deleted);
}

TEST(WindowTest, MessagesFromOtherThreadsRunOnTheWindowsThread) {
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, 0, 1);
  std::atomic<bool> done{false};
  LRESULT answered = 0;
  BOOL wasDisabled = TRUE;
  std::thread worker([&] {
    answered = SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"from a worker"));
    wasDisabled = EnableWindow(edit, FALSE);  // state belongs to the window's thread: refused
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // serves the sent message
  }
  worker.join();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(wasDisabled);
  EXPECT_TRUE(IsWindowEnabled(edit));
  CString text;
  CWnd::FromHandle(edit)->GetWindowText(text);
  EXPECT_EQ(text, u"from a worker");
  EXPECT_EQ(parent.IdsWith(EN_CHANGE), std::vector<UINT>{1});
}

TEST(WindowTest, WindowsOfAThreadThatEndedAreGone) {
  HWND left = nullptr;
  std::thread([&] {
    left = CreateWindowExW(0, WC_EDIT, u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }).join();
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(IsWindow(left));
  EXPECT_EQ(CWnd::FromHandle(left), nullptr);
  EXPECT_EQ(GetWindowTextLengthW(left), 0);
}

}  // namespace
