// Acting on windows as a user does: each action reaches only a control that is enabled and
// visible (with every parent), goes through the same messages a user's input produces, and
// then lets posted work run (PumpMessages), as the user-interface thread would before the
// user's next action. False when the control could not take the action. For modal scripts
// (modal.h) and for headless tests of dialog classes.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/ui/mouse.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/win/types.h"

class CPropertySheet;
class CWnd;

namespace nx::ui::user {

// A button click: a check box toggles, a radio button is checked, the parent hears
// BN_CLICKED.
bool Click(HWND button);
bool Click(const CWnd& dialog, int id);

// Typing: the control gets the focus and each character goes to it as WM_CHAR (Backspace is
// u'\b'; Ctrl+V is u'\x16').
bool Type(HWND control, std::u16string_view characters);
// Tabbing into an edit (which selects its text) and typing the new text over it.
bool ReplaceText(HWND edit, std::u16string_view text);
bool ReplaceText(const CWnd& dialog, int id, std::u16string_view text);
// Ctrl+V.
bool Paste(HWND edit);

// Choosing an item of a combo or list box (CBN_SELCHANGE, LBN_SELCHANGE).
bool ChooseItem(HWND box, int index);
bool ChooseItem(const CWnd& dialog, int id, int index);
// A press on a combo box that opens its list (CBN_DROPDOWN first); false for a simple combo
// box, whose list is always open.
bool DropDown(HWND combo);
bool DropDown(const CWnd& dialog, int id);

// Clicks on list and tree views give them the focus first, as a press of the mouse does.
// A click (or double click) on an item of a list view, which selects it alone (NM_CLICK,
// then NM_DBLCLK); -1 clicks below the last item, which deselects them all.
bool ClickListItem(HWND list, int index);
bool ClickListItem(const CWnd& dialog, int id, int index);
bool DoubleClickListItem(HWND list, int index);
bool DoubleClickListItem(const CWnd& dialog, int id, int index);
// A right click on an item of a list view (-1: off the items): an item not yet selected is
// selected alone, the parent hears NM_RCLICK and the list asks for its context menu.
bool RightClickListItem(HWND list, int index);
// A click on the check box of a list view's item (LVS_EX_CHECKBOXES), which toggles it.
bool ClickListCheckBox(HWND list, int index);
// A click on a list view's column header (LVN_COLUMNCLICK).
bool ClickColumnHeader(HWND list, int column);
bool ClickColumnHeader(const CWnd& dialog, int id, int column);

// Clicks on a tree view's item: the left button selects it (NM_CLICK), the right one
// tells NM_RCLICK with the item drop-highlighted meanwhile (a null item: off the items) and
// then, unless the parent took it, asks for the tree's context menu (WM_CONTEXTMENU); a
// double click also expands or collapses the item. A click on an item's button expands or
// collapses it.
bool ClickTreeItem(HWND tree, HTREEITEM item);
bool DoubleClickTreeItem(HWND tree, HTREEITEM item);
bool RightClickTreeItem(HWND tree, HTREEITEM item);
bool ClickTreeButton(HWND tree, HTREEITEM item);
// A click on an item's check box (TVS_CHECKBOXES), which toggles it.
bool ClickTreeCheckBox(HWND tree, HTREEITEM item);

// The focus put on the control, as a click on it or tabbing to it does.
bool Focus(HWND control);

// A click on a tab control's tab; the parent may refuse the change.
bool ClickTab(HWND tabs, int index);
// A click on a header control's item, and a drag of its right edge to a new width.
bool ClickHeaderItem(HWND header, int index);
bool DragHeaderDivider(HWND header, int index, int width);

// A key pressed and released on the control, which gets the focus first: WM_KEYDOWN and
// WM_KEYUP are posted to it, so that its dialog or frame may take them (keyboard
// navigation, accelerators), while the `modifiers` (VK_SHIFT, VK_CONTROL, VK_MENU) are held.
bool PressKey(HWND control, WPARAM key, std::initializer_list<WPARAM> modifiers = {});

// A command chosen from the window's menu bar (the menus are updated on the way); false when
// the bar has no such command or it is grey.
bool ChooseMenuCommand(HWND window, UINT command);

// A click of a mouse button at a point of the screen, on whatever window is there (a right
// click asks that window for its context menu, WM_CONTEXTMENU), and a turn of the wheel.
bool ClickAt(POINT screenPoint, MouseButton button = MouseButton::Left, bool doubleClick = false);
bool TurnWheel(POINT screenPoint, int notches);
// A drag with the left button from one point of the screen to another (a splitter's bar).
bool DragMouse(POINT from, POINT to);

// A user's scrolling of one of the window's bars (SB_VERT or SB_HORZ): WM_VSCROLL or
// WM_HSCROLL with the code (SB_LINEDOWN, SB_THUMBPOSITION with `position`, ...), then
// SB_ENDSCROLL.
bool Scroll(HWND window, int bar, WORD code, int position = 0);

// Presses on an up-down control's arrows: `steps` up (positive) or down.
bool Spin(HWND upDown, int steps);
bool Spin(const CWnd& dialog, int id, int steps);

// A click on a page's tab; the active page may refuse to be left.
bool ChooseTab(CPropertySheet& sheet, int index);

}  // namespace nx::ui::user
