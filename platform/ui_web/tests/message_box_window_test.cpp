// Message boxes answered in the page: the box is a window over its disabled owner, its
// buttons are the answers, and the thread keeps serving its queue until one is pressed.
#include "platform/ui_web/message_box_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/page_modality.h"

namespace nx::ui::web {
namespace {

using nx::ui::testing::RecordingWindow;

std::u16string TextOf(HWND window) {
  WCHAR text[256] = {};
  return std::u16string(text, static_cast<std::size_t>(GetWindowTextW(window, text, 256)));
}

// The message box window up over `owner`, or null.
HWND BoxOver(HWND owner) {
  for (HWND window : TopLevelWindows())
    if (window != owner && GetParent(window) == owner) return window;
  return nullptr;
}

class MessageBoxWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RegisterUiThread()); }
  void TearDown() override { UnregisterUiThread(); }

  // Shows the box over the dialog; `user` runs while it is up, with the box's window.
  int Show(UINT style, const std::function<void(HWND box)>& user) {
    PostToUiThread([this, user] {
      HWND box = BoxOver(dialog_);
      ASSERT_NE(box, nullptr);
      seenOwnerEnabled_ = IsWindowEnabled(dialog_) != FALSE;
      user(box);
    });
    return MessageBoxW(dialog_, u"Delete the channel?", u"Channels", style);
  }

  PageModality modality_;
  RecordingWindow dialog_;
  bool seenOwnerEnabled_ = true;
};

TEST_F(MessageBoxWindowTest, ShowsTheTextAndOneButtonPerAnswerWithTheDefaultFocused) {
  struct Case {
    UINT style;
    std::vector<std::u16string> buttons;
    int focused;
  };
  const Case cases[] = {
      {MB_OK, {u"OK"}, IDOK},
      {MB_YESNO | MB_ICONQUESTION, {u"&Yes", u"&No"}, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {u"&Yes", u"&No", u"Cancel"}, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {u"&Abort", u"&Retry", u"&Ignore"}, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, {u"&Retry", u"Cancel"}, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::vector<std::u16string> buttons;
    int focused = 0;
    bool hasIcon = false;
    const int answer = Show(c.style, [&](HWND box) {
      EXPECT_EQ(TextOf(box), u"Channels");
      EXPECT_EQ(TextOf(GetDlgItem(box, kMessageBoxTextId)), u"Delete the channel?");
      hasIcon = GetDlgItem(box, kMessageBoxIconId) != nullptr;
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id != kMessageBoxTextId && id != kMessageBoxIconId) buttons.push_back(TextOf(child));
      }
      focused = GetDlgCtrlID(GetFocus());
      user::Click(GetFocus());
    });
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(focused, c.focused);
    EXPECT_EQ(answer, c.focused);
    EXPECT_EQ(hasIcon, (c.style & MB_ICONMASK) != 0);
    EXPECT_FALSE(seenOwnerEnabled_);
    EXPECT_TRUE(IsWindowEnabled(dialog_));
    EXPECT_EQ(BoxOver(dialog_), nullptr);
  }
}

TEST_F(MessageBoxWindowTest, IsAnsweredByTheButtonThePageClicksOrTheKeyboard) {
  EXPECT_EQ(Show(MB_YESNO, [](HWND box) { user::Click(GetDlgItem(box, IDNO)); }), IDNO);
  // Tab moves to the next button, Enter presses it.
  EXPECT_EQ(Show(MB_YESNOCANCEL,
                 [](HWND box) {
                   user::PressKey(GetDlgItem(box, IDYES), VK_TAB);
                   user::PressKey(GetFocus(), VK_RETURN);
                 }),
            IDNO);
  // Escape cancels a box with Cancel, answers OK on a box with OK alone, and does nothing on
  // a box without either (which then takes its button).
  EXPECT_EQ(Show(MB_OKCANCEL, [](HWND box) { user::PressKey(GetDlgItem(box, IDOK), VK_ESCAPE); }), IDCANCEL);
  EXPECT_EQ(Show(MB_OK, [](HWND box) { user::PressKey(GetDlgItem(box, IDOK), VK_ESCAPE); }), IDOK);
  EXPECT_EQ(Show(MB_YESNO,
                 [](HWND box) {
                   user::PressKey(GetDlgItem(box, IDYES), VK_ESCAPE);
                   EXPECT_NE(BoxOver(GetParent(box)), nullptr);
                   user::Click(GetDlgItem(box, IDNO));
                 }),
            IDNO);
}

TEST_F(MessageBoxWindowTest, AWindowDestroyedUnansweredGivesTheDefaultAnswer) {
  EXPECT_EQ(Show(MB_YESNO | MB_DEFBUTTON2, [](HWND box) { ::DestroyWindow(box); }), IDNO);
}

TEST_F(MessageBoxWindowTest, BoxesStackAndEachWaitsForItsOwnAnswer) {
  int inner = 0;
  const int outer = Show(MB_OKCANCEL, [&](HWND box) {
    PostToUiThread([box] { user::Click(GetDlgItem(BoxOver(box), IDRETRY)); });
    inner = MessageBoxW(box, u"Retry?", u"Inner", MB_RETRYCANCEL);
    EXPECT_TRUE(IsWindowEnabled(box));
    user::Click(GetDlgItem(box, IDCANCEL));
  });
  EXPECT_EQ(inner, IDRETRY);
  EXPECT_EQ(outer, IDCANCEL);
}

}  // namespace
}  // namespace nx::ui::web
