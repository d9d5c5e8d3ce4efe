/*
 * Subclasses a plain push button on a recording page and checks which of its two bitmaps the
 * control holds after each change of its enabled state.
 */
#include "drivers/kit/pages/image_button.h"

#include <gtest/gtest.h>

#include "platform/ui/control_messages.h"
#include "platform/ui/gdi.h"
#include "platform/ui/tests/test_windows.h"

namespace {

constexpr int kButtonId = 1037;

TEST(ImageButton, ShowsTheBitmapOfItsState) {
  nx::ui::testing::RecordingWindow page;
  page.Add(WC_BUTTON, BS_PUSHBUTTON | BS_BITMAP, kButtonId);
  CImageButton button;
  ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &page));
  const HBITMAP enabled = LoadBitmapW(nullptr, MAKEINTRESOURCEW(1191));
  const HBITMAP disabled = LoadBitmapW(nullptr, MAKEINTRESOURCEW(1192));
  button.SetImages(enabled, disabled);
  // The button starts enabled, so setting the images must show one before any state change.
  EXPECT_EQ(button.GetBitmap(), enabled);
  button.EnableWindow(FALSE);
  EXPECT_EQ(button.GetBitmap(), disabled);
  button.EnableWindow(TRUE);
  EXPECT_EQ(button.GetBitmap(), enabled);
}

}  // namespace
