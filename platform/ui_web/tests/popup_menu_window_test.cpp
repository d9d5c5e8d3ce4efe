// Context menus answered in the page: the menu is a window of buttons over its owner, a
// button chooses its command, Escape chooses none.
#include "platform/ui_web/popup_menu_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/display_metrics.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/ui/window_messages.h"
#include "platform/ui_web/page_modality.h"

namespace nx::ui::web {
namespace {

class PopupMenuWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterUiThread());
    HMENU more = CreatePopupMenu();
    AppendMenuW(more, MF_STRING, 30, u"Export");
    menu_ = CreatePopupMenu();
    AppendMenuW(menu_, MF_STRING, 10, u"Copy");
    AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu_, MF_STRING | MF_GRAYED, 20, u"Paste");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"More");
  }
  void TearDown() override {
    DestroyMenu(menu_);
    UnregisterUiThread();
  }

  // Shows the menu over the window; `user` acts on the menu's window while it is up.
  UINT Show(const std::function<void(HWND menu)>& user) {
    PostToUiThread([this, user] {
      for (HWND window : TopLevelWindows()) {
        WCHAR name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::u16string(name) == kPopupMenuClass) return user(window);
      }
      ADD_FAILURE() << "no menu shown";
    });
    return static_cast<UINT>(TrackPopupMenu(menu_, TPM_RETURNCMD, 0, 0, 0, owner_, nullptr));
  }

  PageModality modality_;
  nx::ui::testing::RecordingWindow owner_;
  HMENU menu_ = nullptr;
};

TEST_F(PopupMenuWindowTest, ShowsTheCommandsAndGivesTheOneClicked) {
  std::vector<std::u16string> texts;
  EXPECT_EQ(Show([&](HWND menu) {
              for (UINT id : {10u, 20u, 30u}) {
                WCHAR text[32] = {};
                GetWindowTextW(GetDlgItem(menu, static_cast<int>(id)), text, 32);
                texts.emplace_back(text);
              }
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(menu, 20)));
              EXPECT_FALSE(user::Click(GetDlgItem(menu, 20)));
              user::Click(GetDlgItem(menu, 30));
            }),
            30u);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Copy", u"Paste", u"More > Export"}));
}

TEST_F(PopupMenuWindowTest, AMenuTallerThanTheScreenGoesOnInColumnsThatAllLieOnIt) {
  DestroyMenu(menu_);
  menu_ = CreatePopupMenu();
  constexpr UINT kEntries = 80;  // 80 rows of 22 pixels: taller than the screen
  for (UINT id = 1; id <= kEntries; ++id) AppendMenuW(menu_, MF_STRING, id, u"Insert a step");
  const CRect screen = ScreenArea();
  EXPECT_EQ(Show([&](HWND menu) {
              std::set<LONG> columns;
              for (UINT id = 1; id <= kEntries; ++id) {
                RECT item{};
                GetWindowRect(GetDlgItem(menu, static_cast<int>(id)), &item);
                EXPECT_TRUE(item.left >= screen.left && item.top >= screen.top && item.right <= screen.right &&
                            item.bottom <= screen.bottom)
                    << "entry " << id << " lies off the screen";
                columns.insert(item.left);
              }
              EXPECT_EQ(columns.size(), 2u);
              user::Click(GetDlgItem(menu, 1));
            }),
            1u);
}

TEST_F(PopupMenuWindowTest, EscapeChoosesNothing) {
  EXPECT_EQ(Show([](HWND menu) { user::PressKey(GetDlgItem(menu, 10), VK_ESCAPE); }), 0u);
}

}  // namespace
}  // namespace nx::ui::web
