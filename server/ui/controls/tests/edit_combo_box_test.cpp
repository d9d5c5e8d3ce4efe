// The combo box whose edit part takes only unsigned decimal numbers.
#include "server/ui/controls/edit_combo_box.h"

#include <gtest/gtest.h>

#include "platform/ui/beep.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace nx::controls {
namespace {

// Looking up the edit child must return the member numeric edit itself, which shows that
// subclassing the combo box also attached its edit part.
TEST(EditComboBoxTest, TheEditPartRefusesWhatIsNoDigit) {
  nx::ui::testing::RecordingWindow parent;
  CEditComboBox combo;
  ASSERT_TRUE(combo.SubclassWindow(parent.Add(WC_COMBOBOX, CBS_DROPDOWN | WS_TABSTOP, 5)));
  CWnd* edit = combo.GetDlgItem(CEditComboBox::kEditChildId);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit, &combo.GetNumericEdit());
  nx::ui::BeepRecorder beeps;
  ASSERT_TRUE(nx::ui::user::Type(*edit, u"1x2-3"));
  // Of the five characters typed, 'x' and '-' are refused with one beep each; the remaining digits
  // read 123.
  EXPECT_EQ(beeps.Count(), 2u);
  EXPECT_EQ(combo.GetNumericEdit().GetValue(), 123);
}

}  // namespace
}  // namespace nx::controls
