// The layout check of dialog templates: what a user would see as wrong, and what is not.
#include "platform/ui/dialog_layout_check.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/ui/control_messages.h"

namespace nx::ui {
namespace {

// Puts the controls in a dialog 200 wide and 100 high and turns each fault into "id what", so a
// case can list its expected faults as plain strings. The form only views the controls, which must
// live until the check returns.
std::vector<std::string> Faults(std::span<const ControlTemplate> controls) {
  const DialogTemplate form{7, u"Check", {200, 100}, controls};
  std::vector<std::string> found;
  for (const LayoutFault& fault : CheckDialogLayout(form))
    found.push_back(std::to_string(fault.control) + " " + fault.what);
  return found;
}

TEST(DialogLayoutCheckTest, FindsControlsOutsideOverlappingOrWithCutCaptions) {
  struct Case {
    const char* name;
    std::vector<ControlTemplate> controls;
    std::vector<std::string> faults;
  };
  // Rectangles are left, top, right, bottom. The edit ending at 210 passes the width of 200. The
  // two edits share x 90 to 100 and y 20 to 32, and that pair is reported once, under the earlier
  // control. In the last case the up-down starts at x 60, just where its edit ends, and the combo
  // box's rectangle reaches down to y 90 across that edit because it includes the dropped list.
  const Case cases[] = {
      {"a label and its edit side by side",
       {{WC_STATIC, 1, u"&Name:", 0, {10, 10, 60, 30}}, {WC_EDIT, 2, u"", 0, {70, 10, 190, 32}}},
       {}},
      {"past the right edge", {{WC_EDIT, 2, u"", 0, {150, 10, 210, 32}}}, {"2 outside the dialog"}},
      {"two edits over each other",
       {{WC_EDIT, 2, u"", 0, {10, 10, 100, 32}}, {WC_EDIT, 3, u"", 0, {90, 20, 150, 42}}},
       {"2 overlaps control 3"}},
      {"a label too narrow for its caption",
       {{WC_STATIC, 1, u"Maximum value:", 0, {10, 10, 40, 30}}},
       {"1 caption \"Maximum value:\" cut"}},
      {"a label that wraps into too many lines",
       {{WC_STATIC, 1, u"one two three four five six", 0, {10, 10, 50, 24}}},
       {"1 caption \"one two three four five six\" cut"}},
      {"a check box whose box leaves too little room",
       {{WC_BUTTON, 4, u"Enabled", BS_AUTOCHECKBOX, {10, 10, 50, 30}}},
       {"4 caption \"Enabled\" cut"}},
      {"a check box that breaks its caption into lines, tall enough for them",
       {{WC_BUTTON, 4, u"Move to the first one after the last", BS_AUTOCHECKBOX | BS_MULTILINE, {10, 10, 110, 50}}},
       {}},
      {"a check box that breaks its caption into more lines than it is tall for",
       {{WC_BUTTON, 4, u"Move to the first one after the last", BS_AUTOCHECKBOX | BS_MULTILINE, {10, 10, 110, 24}}},
       {"4 caption \"Move to the first one after the last\" cut"}},
      {"a combo box's list below its field, a group box around, an up-down on its edit, a hidden alternative, "
       "a picture button",
       {{WC_BUTTON, 5, u"Group", BS_GROUPBOX, {5, 5, 195, 95}},
        {WC_COMBOBOX, 6, u"", CBS_DROPDOWNLIST, {10, 20, 100, 90}},
        {WC_EDIT, 7, u"", 0, {10, 50, 60, 72}},
        {UPDOWN_CLASS, 8, u"", 0, {60, 50, 76, 72}},
        {WC_EDIT, 9, u"", 0, {10, 50, 60, 72}, true},
        {WC_BUTTON, 10, u"Check the address now", BS_PUSHBUTTON | BS_BITMAP, {150, 50, 172, 72}}},
       {}},
  };
  // Whole lists are compared, so a surplus fault or a different order fails as well; an empty list
  // means that the layout must pass.
  for (const Case& c : cases) EXPECT_EQ(Faults(c.controls), c.faults) << c.name;
}

}  // namespace
}  // namespace nx::ui
