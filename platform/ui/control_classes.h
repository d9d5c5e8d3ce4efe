// The built-in behaviour of each standard control, made by MakeWindowClass. Internal to
// the window functions; user actions (user_input.h) reach the parts of a control that only
// a user can trigger through the functions below.
#pragma once

#include <memory>

#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_class.h"

namespace nx::ui {

std::unique_ptr<WindowClass> MakeDialogClass();
std::unique_ptr<WindowClass> MakeStaticClass();
std::unique_ptr<WindowClass> MakeButtonClass();
std::unique_ptr<WindowClass> MakeEditClass();
std::unique_ptr<WindowClass> MakeComboBoxClass();
std::unique_ptr<WindowClass> MakeListBoxClass();
std::unique_ptr<WindowClass> MakeUpDownClass();
std::unique_ptr<WindowClass> MakeIpAddressClass();
std::unique_ptr<WindowClass> MakeDateTimePickerClass();
std::unique_ptr<WindowClass> MakeToolTipClass();
std::unique_ptr<WindowClass> MakeListViewClass();
std::unique_ptr<WindowClass> MakeTreeViewClass();
std::unique_ptr<WindowClass> MakeTabControlClass();
std::unique_ptr<WindowClass> MakeHeaderClass();
std::unique_ptr<WindowClass> MakeToolBarClass();
std::unique_ptr<WindowClass> MakeStatusBarClass();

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
  // A right click on an item (-1: off the items): an item not yet selected is selected alone,
  // the parent hears NM_RCLICK, and unless it answers nonzero the list asks for its context
  // menu (WM_CONTEXTMENU) at the item's place on the screen.
  virtual bool RightClickItem(WindowRecord& window, int index) = 0;
};

bool ClickListViewItem(HWND list, int index, bool doubleClick);
bool RightClickListViewItem(HWND list, int index);
bool ClickListViewColumn(HWND list, int column);
bool ClickListViewCheckBox(HWND list, int index);

// What a user can do to a tree view (user_input.h reaches it through this).
class ClickableTreeView {
 public:
  virtual ~ClickableTreeView() = default;
  // A click on an item with the left button (NM_CLICK; the item is selected first) or the
  // right one (NM_RCLICK, selecting nothing; the item is drop-highlighted while the parent
  // hears it, and a null item is a right click off the items); a double click also toggles
  // the item's expansion. False when there is no such item.
  virtual bool ClickItem(WindowRecord& window, HTREEITEM item, UINT button, bool doubleClick) = 0;
  // A click on an item's button: it expands or collapses, telling the parent every time.
  virtual bool ClickButton(WindowRecord& window, HTREEITEM item) = 0;
  // A click on an item's check box (TVS_CHECKBOXES): it toggles, the parent hears NM_CLICK.
  virtual bool ClickCheckBox(WindowRecord& window, HTREEITEM item) = 0;
};

bool ClickTreeViewItem(HWND tree, HTREEITEM item, UINT button, bool doubleClick);
bool ClickTreeViewButton(HWND tree, HTREEITEM item);
bool ClickTreeViewCheckBox(HWND tree, HTREEITEM item);

// A user's click on a tab of a tab control (TCN_SELCHANGING, which may refuse, then
// TCN_SELCHANGE), or on a header control's item (HDN_ITEMCLICKW); false when there is no
// such tab or item.
bool ClickTab(HWND tabs, int index);
bool ClickHeaderItem(HWND header, int index);
// A user's drag of a header item's right edge to make it `width` wide.
bool TrackHeaderDivider(HWND header, int index, int width);

}  // namespace nx::ui
