// The controls the editor's object dialogs are made of, for their templates.
#pragma once

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"

namespace nx::txnedit::controls {

using nx::ui::ControlTemplate;

// Labels made without an ID of their own share this one, so a label whose text changes at run time
// needs its own.
inline constexpr UINT kLabel = 0xFFFF;

constexpr ControlTemplate Label(const WCHAR* text, RECT rect, UINT id = kLabel) {
  return {WC_STATIC, id, text, 0, rect};
}
constexpr ControlTemplate Edit(UINT id, RECT rect) {
  return {WC_EDIT, id, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, rect};
}
constexpr ControlTemplate Button(UINT id, const WCHAR* text, RECT rect) {
  return {WC_BUTTON, id, text, BS_PUSHBUTTON | WS_TABSTOP, rect};
}
constexpr ControlTemplate Check(UINT id, const WCHAR* text, RECT rect) {
  return {WC_BUTTON, id, text, BS_AUTOCHECKBOX | WS_TABSTOP, rect};
}
// The first button of a set carries WS_GROUP. Automatic radio buttons clear the others of their
// group, so leaving it out joins the set to the one before.
constexpr ControlTemplate Radio(UINT id, const WCHAR* text, RECT rect, bool first = false) {
  return {WC_BUTTON, id, text, BS_AUTORADIOBUTTON | WS_TABSTOP | (first ? WS_GROUP : 0u), rect};
}
constexpr ControlTemplate DropList(UINT id, RECT rect) {
  return {WC_COMBOBOX, id, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, rect};
}
// LBS_NOTIFY reports selection changes to the dialog. There is no sorting style, so entries stay
// in the order they are added.
constexpr ControlTemplate List(UINT id, RECT rect) {
  return {WC_LISTBOX, id, u"", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, rect};
}
// UDS_AUTOBUDDY takes the control just before it as its partner, so in a template the spin must
// directly follow its edit field.
constexpr ControlTemplate Spin(UINT id, RECT rect) {
  return {UPDOWN_CLASS, id, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, rect};
}
// The position is the top left corner: Ok(10, 200) covers 10 to 90 across and 200 to 224 down.
constexpr ControlTemplate Ok(int x, int y) {
  return {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {x, y, x + 80, y + 24}};
}
constexpr ControlTemplate Cancel(int x, int y) { return Button(IDCANCEL, u"Cancel", {x, y, x + 80, y + 24}); }
constexpr ControlTemplate Help(int x, int y) { return Button(IDHELP, u"&Help", {x, y, x + 80, y + 24}); }

}  // namespace nx::txnedit::controls
