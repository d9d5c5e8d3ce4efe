// The built-in behaviour of each standard control, made by MakeWindowClass. Internal to
// the window functions; user actions (user_input.h) reach the parts of a control that only
// a user can trigger through the functions below.
#pragma once

#include <memory>

#include "platform/ui/window_class.h"

namespace nx::ui {

std::unique_ptr<WindowClass> MakeDialogClass();
std::unique_ptr<WindowClass> MakeStaticClass();
std::unique_ptr<WindowClass> MakeButtonClass();
std::unique_ptr<WindowClass> MakeEditClass();
std::unique_ptr<WindowClass> MakeComboBoxClass();
std::unique_ptr<WindowClass> MakeListBoxClass();
std::unique_ptr<WindowClass> MakeUpDownClass();
std::unique_ptr<WindowClass> MakeToolTipClass();
std::unique_ptr<WindowClass> MakeListViewClass();

// A user's choice of an item in a combo or list box: selects it and notifies the parent.
// False when the window is not such a box or has no such item.
bool ChooseListItem(HWND box, int index);

// A user's press on an up-down control's arrows: `steps` up (positive) or down, each as
// far as the control's first acceleration step. False when the window is no up-down.
bool StepUpDown(HWND upDown, int steps);

// What a user can do to a list view (user_input.h reaches it through this).
class ClickableListView {
 public:
  virtual ~ClickableListView() = default;
  // A click on an item (-1: below the last one): it alone is selected, and it has the
  // focus; the parent hears NM_CLICK, and for a double click NM_DBLCLK after it. False when
  // there is no such item.
  virtual bool ClickItem(WindowRecord& window, int index, bool doubleClick) = 0;
  // A click on a column's header: the parent hears LVN_COLUMNCLICK. False when there is no
  // such column.
  virtual bool ClickColumn(WindowRecord& window, int column) = 0;
  // A click on an item's check box (LVS_EX_CHECKBOXES): it toggles, the parent hears
  // NM_CLICK. False when there are no check boxes or no such item.
  virtual bool ClickCheckBox(WindowRecord& window, int index) = 0;
};

bool ClickListViewItem(HWND list, int index, bool doubleClick);
bool ClickListViewColumn(HWND list, int column);
bool ClickListViewCheckBox(HWND list, int index);

}  // namespace nx::ui
