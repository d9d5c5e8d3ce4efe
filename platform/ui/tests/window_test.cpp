#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_icon.h"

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

TEST(WindowTest, ShowCommandsSetTheMinimisedAndMaximisedStates) {
  RecordingWindow window;
  struct Case {
    int command;
    bool iconic;
    bool zoomed;
  };
  // Each command from the state the one before left.
  const Case kCases[] = {{SW_SHOWMAXIMIZED, false, true}, {SW_SHOW, false, true},     {SW_SHOWMINIMIZED, true, false},
                         {SW_HIDE, true, false},          {SW_RESTORE, false, false}, {SW_SHOWMAXIMIZED, false, true},
                         {SW_SHOWNORMAL, false, false}};
  for (const Case& c : kCases) {
    window.ShowWindow(c.command);
    EXPECT_EQ(window.IsIconic() != FALSE, c.iconic) << c.command;
    EXPECT_EQ(window.IsZoomed() != FALSE, c.zoomed) << c.command;
    EXPECT_EQ(window.IsWindowVisible() != FALSE, c.command != SW_HIDE) << c.command;
  }
}

// A window keeps a large and a small icon apart, each set giving back the one it replaced;
// an icon records where it was loaded from until it is destroyed.
TEST(WindowTest, AWindowKeepsItsLargeAndSmallIcons) {
  RecordingWindow window;
  HICON large = LoadIconW(nullptr, MAKEINTRESOURCEW(30003));
  HICON small = LoadIconW(nullptr, MAKEINTRESOURCEW(30004));
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(0)), nullptr);
  EXPECT_EQ(IconSourceOf(large)->id, 30003u);
  EXPECT_EQ(window.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large)), 0);
  EXPECT_EQ(window.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(window.SendMessage(WM_GETICON, ICON_BIG), reinterpret_cast<LRESULT>(large));
  EXPECT_EQ(window.SendMessage(WM_GETICON, ICON_SMALL), reinterpret_cast<LRESULT>(small));
  EXPECT_EQ(window.SendMessage(WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(large));
  EXPECT_EQ(window.SendMessage(WM_GETICON, ICON_BIG), 0);
  EXPECT_EQ(window.SendMessage(WM_SETICON, 2, reinterpret_cast<LPARAM>(large)), 0) << "no third icon";
  EXPECT_EQ(window.SendMessage(WM_GETICON, 2), 0);
  EXPECT_TRUE(DestroyIcon(large));
  EXPECT_TRUE(DestroyIcon(small));
  EXPECT_FALSE(IconSourceOf(large));
  EXPECT_FALSE(DestroyIcon(large));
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
  explicit SelfDeleting(bool& deleted) : m_deleted(deleted) {
    HandleCommand(1, [this] { DestroyWindow(); });
  }
  ~SelfDeleting() override { m_deleted = true; }

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  bool& m_deleted;
};

TEST(WindowTest, AnObjectMayDeleteItselfWhileHandlingAMessage) {
  bool deleted = false;
  auto* window = new SelfDeleting(deleted);
  ASSERT_TRUE(window->CreateEx(0, u"Frame", u"", WS_POPUP, CRect(), nullptr, 0));
  SendMessageW(window->m_hWnd, WM_COMMAND, 1, 0);
  EXPECT_TRUE(deleted);
}

// Runs `work` on a worker thread while this thread serves its queue, as a user-interface
// thread does.
template <typename Work>
void OnWorkerWhileServing(Work work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // serves the sent messages
  }
  worker.join();
}

TEST(WindowTest, MessagesFromOtherThreadsRunOnTheWindowsThread) {
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, 0, 1);
  LRESULT answered = 0;
  OnWorkerWhileServing(
      [&] { answered = SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"from a worker")); });
  EXPECT_TRUE(answered);
  CString text;
  CWnd::FromHandle(edit)->GetWindowText(text);
  EXPECT_EQ(text, u"from a worker");
  EXPECT_EQ(parent.IdsWith(EN_CHANGE), std::vector<UINT>{1});
}

TEST(WindowTest, WindowFunctionsFromOtherThreadsAreCarriedOutOnTheWindowsThread) {
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, 0, 1);
  int enables = 0;
  CEdit watched;
  ASSERT_TRUE(watched.SubclassWindow(edit));
  watched.HandleMessage(WM_ENABLE, [&](WPARAM, LPARAM) {
    ++enables;
    return LRESULT{0};
  });
  BOOL wasDisabled = TRUE;
  BOOL enabledAfter = TRUE;
  BOOL wasVisible = FALSE;
  BOOL visibleAfter = TRUE;
  HWND found = nullptr;
  BOOL child = FALSE;
  WCHAR className[16] = {};
  CWnd* object = nullptr;
  OnWorkerWhileServing([&] {
    wasDisabled = EnableWindow(edit, FALSE);
    enabledAfter = IsWindowEnabled(edit);
    wasVisible = ShowWindow(edit, SW_HIDE);
    visibleAfter = IsWindowVisible(edit);
    found = GetDlgItem(parent.m_hWnd, 1);
    child = IsChild(parent.m_hWnd, edit);
    GetClassNameW(edit, className, 16);
    object = CWnd::FromHandle(edit);
  });
  EXPECT_FALSE(wasDisabled);
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(enables, 1);  // WM_ENABLE reached the window on its own thread
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(visibleAfter);
  EXPECT_FALSE(IsWindowEnabled(edit));
  EXPECT_EQ(found, edit);
  EXPECT_TRUE(child);
  EXPECT_EQ(std::u16string(className), u"Edit");
  EXPECT_EQ(object, &watched);
}

// Records the placing and style messages it receives, and keeps its width at 50 or more.
class PlacedWindow : public CWnd {
 public:
  std::vector<UINT> messages;
  UINT changedFlags = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos->cx < 50) pos->cx = 50;
        break;
      }
      case WM_WINDOWPOSCHANGED:
        changedFlags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
        break;
      case WM_STYLECHANGING:
        reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_BORDER;  // always framed
        break;
      default:
        break;
    }
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED || message == WM_MOVE || message == WM_SIZE ||
        message == WM_STYLECHANGING || message == WM_STYLECHANGED) {
      messages.push_back(message);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(WindowTest, PlacingAWindowAsksItTellsItAndOrdersItAmongItsSiblings) {
  RecordingWindow parent;
  PlacedWindow first;
  PlacedWindow second;
  PlacedWindow third;
  for (PlacedWindow* each : {&first, &second, &third}) {
    ASSERT_TRUE(each->Create(u"Pane", u"", WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 0));
  }
  ASSERT_TRUE(first.SetWindowPos(nullptr, 10, 20, 30, 40, SWP_NOZORDER));
  EXPECT_EQ(first.messages, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  CRect rect;
  first.GetWindowRect(&rect);
  parent.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 60, 60));  // the width the window insisted on

  first.messages.clear();
  first.SetWindowPos(&third, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(first.messages, (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(first.changedFlags & SWP_NOZORDER, 0u);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second.m_hWnd);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third.m_hWnd);
  EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), first.m_hWnd);
  SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), third.m_hWnd);
  SetWindowPos(third, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), second.m_hWnd);
  EXPECT_EQ(GetWindow(second, GW_HWNDLAST), third.m_hWnd);

  first.messages.clear();
  EXPECT_TRUE(first.ModifyStyle(0, WS_TABSTOP));
  EXPECT_EQ(first.messages, (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(first.GetStyle() & (WS_TABSTOP | WS_BORDER), WS_TABSTOP | WS_BORDER);
}

TEST(WindowTest, AlwaysOnTopWindowsStayAboveTheOthers) {
  RecordingWindow lower;
  RecordingWindow upper;
  auto rank = [](HWND window) {
    const std::vector<HWND> order = TopLevelWindows();
    return std::find(order.begin(), order.end(), window) - order.begin();
  };
  EXPECT_LT(rank(upper), rank(lower));  // the newer window is on top
  SetWindowPos(lower, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(lower.GetExStyle() & WS_EX_TOPMOST);
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_LT(rank(lower), rank(upper));  // HWND_TOP stays below the always-on-top windows
  SetWindowPos(lower, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(lower.GetExStyle() & WS_EX_TOPMOST);
}

TEST(WindowTest, FindWindowTakesTheTopmostWindowOfTheClassAndTitle) {
  RecordingWindow older;
  RecordingWindow newer;
  older.SetWindowText(u"Utility");
  struct Case {
    LPCWSTR className;
    LPCWSTR title;
    HWND found;
  } cases[] = {
      {nullptr, u"Utility", older.m_hWnd}, {u"testframe", u"Utility", older.m_hWnd},  // the class without case
      {nullptr, u"utility", nullptr},                                                 // the title exactly
      {u"Edit", u"Utility", nullptr},      {u"TestFrame", nullptr, newer.m_hWnd},     // the topmost
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWindowW(c.className, c.title), c.found);
  }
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
