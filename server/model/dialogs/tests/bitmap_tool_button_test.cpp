// The picture button of the configuration dialogs and the tooltip that shows its caption.
#include "server/model/dialogs/bitmap_tool_button.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "platform/ui/control_messages.h"
#include "platform/ui/gdi.h"
#include "platform/ui/tests/test_windows.h"
#include "server/model/dialogs/dialog_tool_tip.h"

namespace {

using nx::ui::testing::RecordingWindow;

constexpr UINT kButton = 501;
constexpr UINT kEnabledBitmap = 201;
constexpr UINT kDisabledBitmap = 202;

std::optional<UINT> ShownBitmap(const CButton& button) {
  std::optional<nx::ui::BitmapSource> source = nx::ui::BitmapSourceOf(button.GetBitmap());
  if (!source) return std::nullopt;
  return source->id;
}

class BitmapToolButtonTest : public ::testing::Test {
 protected:
  // Takes over a button of the dialog made with the style.
  void TakeOver(DWORD style) {
    dialog.Add(WC_BUTTON, BS_PUSHBUTTON | BS_BITMAP | style, kButton, u"Delete");
    button.LoadBitmaps(kEnabledBitmap, kDisabledBitmap);
    ASSERT_TRUE(button.SubclassDlgItem(kButton, &dialog));
  }

  RecordingWindow dialog;
  CBitmapToolButton button;
};

TEST_F(BitmapToolButtonTest, ShowsTheBitmapOfItsStateAndSwitchesWithIt) {
  TakeOver(0);
  EXPECT_EQ(ShownBitmap(button), kEnabledBitmap);

  EXPECT_TRUE(button.Enable(FALSE));  // the state before
  EXPECT_FALSE(button.IsWindowEnabled());
  EXPECT_EQ(ShownBitmap(button), kDisabledBitmap);

  EXPECT_FALSE(button.Enable(TRUE));
  EXPECT_TRUE(button.IsWindowEnabled());
  EXPECT_EQ(ShownBitmap(button), kEnabledBitmap);
}

TEST_F(BitmapToolButtonTest, AButtonDisabledInItsDialogStartsWithTheDisabledBitmap) {
  TakeOver(WS_DISABLED);
  EXPECT_EQ(ShownBitmap(button), kDisabledBitmap);
  EXPECT_FALSE(button.Enable(TRUE));
  EXPECT_EQ(ShownBitmap(button), kEnabledBitmap);
}

TEST_F(BitmapToolButtonTest, EnablingToTheStateShownChangesNothing) {
  TakeOver(0);
  button.SetBitmap(nullptr);  // so that showing a bitmap again would be seen
  EXPECT_TRUE(button.Enable(TRUE));
  EXPECT_EQ(button.GetBitmap(), nullptr);
  EXPECT_TRUE(button.IsWindowEnabled());

  ASSERT_TRUE(button.Enable(FALSE));
  button.SetBitmap(nullptr);
  EXPECT_FALSE(button.Enable(FALSE));
  EXPECT_EQ(button.GetBitmap(), nullptr);
  EXPECT_FALSE(button.IsWindowEnabled());
}

TEST_F(BitmapToolButtonTest, AMissingButtonCannotBeTakenOver) {
  button.LoadBitmaps(kEnabledBitmap, kDisabledBitmap);
  EXPECT_FALSE(button.SubclassDlgItem(kButton, &dialog));
}

TEST(DialogToolTipTest, TheTipIsTheFirstLineOfTheButtonsCaption) {
  struct Case {
    const char16_t* caption;
    const char16_t* tip;
  };
  const Case cases[] = {
      {u"Delete\nRemoves the selected tag", u"Delete"},
      {u"Delete", u"Delete"},
      {u"\nDelete", u"\nDelete"},
      {u"", u""},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(index);
    const Case& c = cases[index];
    RecordingWindow dialog;
    CButton* button = static_cast<CButton*>(CWnd::FromHandle(dialog.Add(WC_BUTTON, BS_PUSHBUTTON, kButton, c.caption)));
    CDialogToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&dialog));
    EXPECT_TRUE(tips.AddToolTip(button));

    CString tip;
    tips.GetText(tip, button);  // the tool of the button's window, in its parent
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(tip)), c.tip);
    EXPECT_EQ(tips.GetToolCount(), 1);
  }
}

}  // namespace
