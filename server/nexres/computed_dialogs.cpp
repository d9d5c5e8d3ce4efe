// The dialog templates and texts of the alias list and alias properties dialogs, and of the
// advanced tag property sheet's pages and the complex element dialog.
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "server/computed/ui/computed_ui_ids.h"

namespace {

using namespace nx::computed::views;
using nx::ui::ControlTemplate;

// Builds the alias dialogs, the advanced tag pages and the element dialog from constant control
// tables, and registers them with their texts. Two macros supply the parts that several pages have
// in common: the general part fills the top of each tag page, and the trigger part is placed at a
// height given by the page. The macros leave out the last comma, which each use adds, and are
// undefined after the last array. Pages reuse control numbers, so a number identifies a control
// only within its own dialog.
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// Enter presses this button unless another push button has the focus, so each dialog here has just
// one.
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;

// Close carries IDCANCEL and the default style at once, so both Esc and Enter end the dialog;
// there is no separate OK that would confirm the changes to the list.
constexpr ControlTemplate kAliasListControls[] = {
    {WC_BUTTON, kAliasNew, u"New...", kPush, {10, 10, 80, 32}},
    {WC_BUTTON, kAliasEdit, u"Edit...", kPush, {85, 10, 155, 32}},
    {WC_BUTTON, kAliasDelete, u"Delete", kPush, {160, 10, 230, 32}},
    {WC_BUTTON, kAliasImport, u"Import...", kPush, {250, 10, 320, 32}},
    {WC_BUTTON, kAliasExport, u"Export...", kPush, {325, 10, 395, 32}},
    {WC_LISTVIEW,
     kAliasList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 40, 470, 300}},
    {WC_BUTTON, kAliasShowInternal, u"&Show internal aliases", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 310, 250, 330}},
    {WC_BUTTON, IDCANCEL, u"Close", kDefault, {320, 310, 390, 332}},
    {WC_BUTTON, 9, u"Help", kPush, {400, 310, 470, 332}},
};

// kAliasMappedTo has a number but no text, so it can be filled while the dialog runs.
// UDS_ALIGNRIGHT moves the up-down control to the right edge of the field before it and narrows
// that field, so its rectangle here does not decide its final place. UDS_ARROWKEYS lets the up and
// down keys change the rate.
constexpr ControlTemplate kAliasControls[] = {
    {WC_STATIC, 0xFFFF, u"&Alias name:", 0, {10, 12, 100, 28}},
    {WC_EDIT, kAliasName, u"", WS_TABSTOP | ES_AUTOHSCROLL, {105, 10, 380, 30}},
    {WC_STATIC, 0xFFFF, u"&Map to:", 0, {10, 40, 100, 56}},
    {WC_TREEVIEW,
     kAliasTargets,
     u"",
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 60, 380, 260}},
    {WC_STATIC, kAliasMappedTo, u"", 0, {10, 266, 380, 282}},
    {WC_STATIC, 0xFFFF, u"&Scan rate override (ms):", 0, {10, 292, 200, 308}},
    {WC_EDIT, kAliasScanRate, u"", WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, {205, 290, 300, 310}},
    {UPDOWN_CLASS,
     kAliasScanRateSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
     {300, 290, 316, 310}},
    {WC_BUTTON, IDOK, u"OK", kDefault, {150, 322, 220, 344}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {230, 322, 300, 344}},
    {WC_BUTTON, 9, u"Help", kPush, {310, 322, 380, 344}},
};

// Allows a choice from the list only, so no typed text has to be handled for data types and rate
// units.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// ES_AUTOHSCROLL lets a tag name longer than the visible field be typed.
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
// Holds no WS_GROUP, since that would part each button from the others; the trigger macro adds it
// to the first button alone, which makes 'By rate' and 'By tag' exclude each other.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;

// The general part every advanced tag page begins with.
#define NX_GENERAL_CONTROLS                                                                                  \
  {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 12, 100, 28}}, {WC_EDIT, kTagName, u"", kEdit, {105, 10, 400, 30}}, \
      {WC_STATIC, 0xFFFF, u"&Description:", 0, {10, 40, 100, 56}},                                           \
      {WC_EDIT, kTagDescription, u"", kEdit, {105, 38, 400, 58}}, {                                          \
    WC_BUTTON, kTagOption, u"Option", BS_AUTOCHECKBOX | WS_TABSTOP, { 10, 64, 200, 80 }                      \
  }

// The trigger part of the derived and complex pages and the element dialog, at `top`.
#define NX_TRIGGER_CONTROLS(top)                                                       \
  {WC_BUTTON, kByRate, u"By &rate:", kRadio | WS_GROUP, {10, (top), 100, (top) + 20}}, \
      {WC_EDIT, kRateValue, u"", kEdit | ES_NUMBER, {105, (top), 180, (top) + 20}},    \
      {WC_COMBOBOX, kRateUnit, u"", kCombo, {185, (top), 300, (top) + 120}},           \
      {WC_BUTTON, kByTag, u"By &tag:", kRadio, {10, (top) + 28, 100, (top) + 48}},     \
      {WC_STATIC, 0xFFFF, u"Trigger:", 0, {20, (top) + 56, 100, (top) + 72}},          \
      {WC_EDIT, kTriggerTag, u"", kEdit, {105, (top) + 54, 370, (top) + 74}},          \
      {WC_BUTTON, kTriggerBrowse, u"...", kPush, {375, (top) + 54, 400, (top) + 74}},  \
      {WC_STATIC, 0xFFFF, u"Complete:", 0, {20, (top) + 84, 100, (top) + 100}},        \
      {WC_EDIT, kCompleteTag, u"", kEdit, {105, (top) + 82, 370, (top) + 102}}, {      \
    WC_BUTTON, kCompleteBrowse, u"...", kPush, { 375, (top) + 82, 400, (top) + 102 }   \
  }

// Serves the minimum, maximum and average pages alike. The general part ends at 80, so the page's
// own rows begin at 90; a row added to that macro would run into them on every tag page.
constexpr ControlTemplate kRunStatisticControls[] = {
    NX_GENERAL_CONTROLS,
    {WC_STATIC, 0xFFFF, u"Data &type:", 0, {10, 92, 100, 108}},
    {WC_COMBOBOX, kDataTypeList, u"", kCombo, {105, 90, 250, 200}},
    {WC_STATIC, 0xFFFF, u"&Value tag:", 0, {10, 122, 100, 138}},
    {WC_EDIT, kSourceTag, u"", kEdit, {105, 120, 370, 140}},
    {WC_BUTTON, kSourceBrowse, u"...", kPush, {375, 120, 400, 140}},
    {WC_STATIC, 0xFFFF, u"&Run tag:", 0, {10, 152, 100, 168}},
    {WC_EDIT, kRunTag, u"", kEdit, {105, 150, 370, 170}},
    {WC_BUTTON, kRunBrowse, u"...", kPush, {375, 150, 400, 170}},
};

// The field for the expression has several lines and no ES_AUTOHSCROLL, so long expressions wrap.
// With Tag1 at 3 the example stands for (3 + 5) * 2 = 16. The trigger part begins at 244, which
// puts its last row at 326 to 346, inside the page's height of 390.
constexpr ControlTemplate kDerivedControls[] = {
    NX_GENERAL_CONTROLS,
    {WC_STATIC, 0xFFFF, u"Data &type:", 0, {10, 92, 100, 108}},
    {WC_COMBOBOX, kDataTypeList, u"", kCombo, {105, 90, 250, 300}},
    {WC_STATIC, 0xFFFF, u"&Expression:", 0, {10, 118, 100, 134}},
    {WC_EDIT, kExpression, u"", WS_TABSTOP | ES_MULTILINE | WS_BORDER | WS_VSCROLL, {10, 136, 400, 206}},
    // The syntax by example, beside the field's label (after the field, which the label precedes).
    {WC_STATIC, 0xFFFF, u"Example: (TAG(Channel1.Device1.Tag1) + 5) * 2", SS_NOPREFIX, {105, 118, 400, 134}},
    {WC_BUTTON, kInsertTag, u"&Insert Tag...", kPush, {10, 212, 110, 234}},
    {WC_BUTTON, kVerify, u"&Verify", kPush, {115, 212, 185, 234}},
    {WC_STATIC, kExpressionStatus, u"", 0, {190, 214, 400, 232}},
    NX_TRIGGER_CONTROLS(244),
};

// ES_NUMBER keeps out a sign or decimal point when typing, but not a number that is too large, for
// which text 2885 names the limits.
constexpr ControlTemplate kCumulativeControls[] = {
    NX_GENERAL_CONTROLS,
    {WC_STATIC, 0xFFFF, u"Data &type:", 0, {10, 92, 100, 108}},
    {WC_COMBOBOX, kDataTypeList, u"", kCombo, {105, 90, 250, 200}},
    {WC_STATIC, 0xFFFF, u"&Cumulative tag:", 0, {10, 122, 100, 138}},
    {WC_EDIT, kSourceTag, u"", kEdit, {105, 120, 370, 140}},
    {WC_BUTTON, kSourceBrowse, u"...", kPush, {375, 120, 400, 140}},
    {WC_STATIC, 0xFFFF, u"&Maximum value:", 0, {10, 152, 100, 168}},
    {WC_EDIT, kMaximumValue, u"", kEdit | ES_NUMBER, {105, 150, 250, 170}},
};

// The trigger part starts at 212, below the element list that ends at 200, and reaches 314 of 350.
// The list allows one selected element, so modify and delete have a single target.
constexpr ControlTemplate kComplexControls[] = {
    NX_GENERAL_CONTROLS,
    {WC_LISTVIEW,
     kElementList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 90, 370, 200}},
    {WC_BUTTON, kElementAdd, u"+", kPush, {375, 90, 400, 112}},
    {WC_BUTTON, kElementModify, u"*", kPush, {375, 116, 400, 138}},
    {WC_BUTTON, kElementDelete, u"-", kPush, {375, 142, 400, 164}},
    NX_TRIGGER_CONTROLS(212),
};

// With the trigger part at 44 its last row ends at 146, and the buttons follow at 156. A dialog of
// its own needs OK and Cancel; the tag pages have none, as their property sheet provides them.
constexpr ControlTemplate kElementControls[] = {
    {WC_STATIC, 0xFFFF, u"&Item:", 0, {10, 12, 100, 28}},
    {WC_EDIT, kSourceTag, u"", kEdit, {105, 10, 370, 30}},
    {WC_BUTTON, kSourceBrowse, u"...", kPush, {375, 10, 400, 30}},
    NX_TRIGGER_CONTROLS(44),
    {WC_BUTTON, IDOK, u"OK", kDefault, {250, 156, 320, 178}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {330, 156, 400, 178}},
};

#undef NX_GENERAL_CONTROLS
#undef NX_TRIGGER_CONTROLS

// Each size is width, then height, and is not worked out from the controls. The element dialog's
// buttons end at 178 of 188, so another row there means raising the height as well.
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {kComplexTagPage, u"Complex", {410, 350}, kComplexControls},
    {kDerivedTagPage, u"Derived", {410, 390}, kDerivedControls},
    {kCumulativeTagPage, u"Oracle Cumulative", {410, 180}, kCumulativeControls},
    {kMinimumTagPage, u"Minimum", {410, 180}, kRunStatisticControls},
    {kMaximumTagPage, u"Maximum", {410, 180}, kRunStatisticControls},
    {kAverageTagPage, u"Average", {410, 180}, kRunStatisticControls},
    {kComplexElementDialog, u"Complex Tag Element", {410, 188}, kElementControls},
    {kAliasListDialog, u"Alias List", {480, 342}, kAliasListControls},
    {kAliasDialog, u"Alias Properties", {390, 354}, kAliasControls},
};
// Stands below kTemplates, which in turn needs all the control arrays before it.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The numbers from 5400 on are divided between this table and computed_texts.cpp: 5400 to 5402 and
// 5413 are here, 5403 to 5412 there, so look in both before choosing a new one. Text 5401 puts
// another text behind 'Error: '. The limits in 2885 go in with the lower one first.
constexpr nx::resources::StringEntry kStrings[] = {
    {2836, u"The alias name '%s' is already in use."},
    {5155, u"Delete the selected alias?"},
    {2883, u"There is no tag or advanced tag '%s'."},
    {2884, u"The rate must be at least 10 milliseconds."},
    {2885, u"The maximum value must lie between %d and %d."},
    {2886, u"The tag is in use by clients and cannot be changed now."},
    {2887, u"The tag already has an element '%s'."},
    {2889, u"There is no device tag '%s'."},
    {5314, u"Complex Tag Properties"},
    {5315, u"Element"},
    {5317, u"Trigger"},
    {5318, u"By rate"},
    {5319, u"By tag"},
    {5320, u"Derived Tag Properties"},
    {5321, u"Delete the selected element?"},
    {5322, u"Oracle Cumulative Tag Properties"},
    {5323, u"Minimum Tag Properties"},
    {5324, u"Maximum Tag Properties"},
    {5325, u"Average Tag Properties"},
    {5400, u"The expression is valid."},
    {5401, u"Error: %s"},
    {5402, u"The expression has not been verified."},
    {5413, u"Please enter an expression."},
};
// Covers the texts of all the dialogs above in one go.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
