// Notification-area icons as status indicators: added, changed and removed by window and
// ID, their tips cut to the field, and clicks on them posted to their window.
#include "platform/ui/notify_icon.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/tests/test_windows.h"
#include "platform/ui/window_functions.h"

namespace {

constexpr UINT kCallback = 0x0401;

NOTIFYICONDATAW IconData(HWND window, UINT flags, std::u16string_view tip) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uFlags = flags;
  data.uCallbackMessage = kCallback;
  std::copy_n(tip.begin(), std::min<std::size_t>(tip.size(), 127), data.szTip);
  return data;
}

TEST(NotifyIconTest, IconsAreAddedChangedAndRemovedByWindowAndId) {
  nx::ui::testing::RecordingWindow window;
  NOTIFYICONDATAW data = IconData(window.m_hWnd, NIF_MESSAGE | NIF_TIP, u"first");
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &data));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &data));
  const std::u16string longTip(200, u'x');
  NOTIFYICONDATAW changed = IconData(window.m_hWnd, NIF_TIP, longTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &changed));
  auto shown = nx::ui::StatusIndicatorsOf(window.m_hWnd);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].tip, longTip.substr(0, 127));

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &data));
  EXPECT_TRUE(nx::ui::StatusIndicatorsOf(window.m_hWnd).empty());
}

TEST(NotifyIconTest, ClicksReachTheWindowAsItsCallbackAndTheIconGoesWithIt) {
  auto window = std::make_unique<nx::ui::testing::RecordingWindow>();
  HWND handle = window->m_hWnd;
  NOTIFYICONDATAW data = IconData(handle, NIF_MESSAGE | NIF_TIP, u"tip");
  data.uID = 7;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  EXPECT_FALSE(nx::ui::ClickStatusIndicator(handle, 8, false));
  ASSERT_TRUE(nx::ui::ClickStatusIndicator(handle, 7, true));
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, handle, kCallback, kCallback, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(message.lParam, static_cast<LPARAM>(WM_RBUTTONUP));

  window.reset();
  EXPECT_TRUE(nx::ui::StatusIndicatorsOf(handle).empty());
  EXPECT_FALSE(nx::ui::ClickStatusIndicator(handle, 7, false));
}

}  // namespace
