/*
 * Sets a range and acceleration steps on a spin button through its id, then reads them back from
 * the control, so that its own state is checked too.
 */
#include "drivers/kit/pages/spin_range.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/ui/control_messages.h"
#include "platform/ui/tests/test_windows.h"

namespace nx::kit::pages {
namespace {

constexpr UINT kSpinId = 1004;

TEST(SpinRange, SetsTheRangeAndTheStepsOfTheSpinButtonOfThatId) {
  nx::ui::testing::RecordingWindow page;
  HWND spin = page.Add(UPDOWN_CLASS, 0, kSpinId);
  constexpr std::array<UDACCEL, 2> kSteps{{{0, 10}, {1, 100}}};
  ASSERT_TRUE(SetSpinRange(page, kSpinId, 10, 300000, kSteps));
  auto* control = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kSpinId));
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->GetSafeHwnd(), spin);
  int lower = 0;
  int upper = 0;
  // 300000 does not fit in 16 bits, so the bounds are read through the 32-bit call.
  control->GetRange32(lower, upper);
  EXPECT_EQ(lower, 10);
  EXPECT_EQ(upper, 300000);
  std::array<UDACCEL, 2> got{};
  EXPECT_EQ(control->GetAccel(2, got.data()), 2u);
  EXPECT_EQ(got[1].nSec, 1u);
  EXPECT_EQ(got[1].nInc, 100u);
  // The page has no control of this id, so the call must report failure.
  EXPECT_FALSE(SetSpinRange(page, kSpinId + 1, 0, 1));
}

}  // namespace
}  // namespace nx::kit::pages
