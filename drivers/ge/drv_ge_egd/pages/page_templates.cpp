// The dialog templates of the EGD driver's device pages and their dialogs.
#include "drivers/ge/drv_ge_egd/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tab_ctrl.h"

namespace nx::ge::egd::pages {
namespace {

using kit::pages::kSpin;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDropDown = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kTextEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kReportList = LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER;
constexpr UINT kLabel = 0xFFFF;
constexpr SIZE kPage{440, 280};

constexpr ControlTemplate Button(UINT id, const char16_t* text, LONG top) {
  return {WC_BUTTON, id, text, kPushButton, {346, top, 430, top + 24}};
}

constexpr ControlTemplate kNameControls[] = {
    {WC_LISTVIEW, kAliasList, u"", kReportList, {10, 10, 336, 270}},
    Button(kAddAlias, u"&Add", 10),
    Button(kRemoveAlias, u"&Remove", 40),
};

// The tab control is the row of tabs; the lists of the tab shown lie below it, the producers'
// made hidden (the page shows one tab's lists at a time).
constexpr ControlTemplate kExchangeControls[] = {
    {WC_TABCONTROL, kExchangeTabs, u"", WS_TABSTOP, {10, 10, 430, 34}},
    {WC_LISTVIEW, kConsumerList, u"", kReportList, {10, 40, 336, 150}},
    {WC_LISTVIEW, kConsumerRangeList, u"", kReportList, {10, 160, 336, 270}},
    {WC_LISTVIEW, kProducerList, u"", kReportList, {10, 40, 336, 150}, true},
    {WC_LISTVIEW, kProducerRangeList, u"", kReportList, {10, 160, 336, 270}, true},
    Button(kAddExchange, u"&Add  Exchange", 40),
    Button(kDeleteExchange, u"&Del Exchange", 70),
    Button(kAddRange, u"Add &Range", 160),
    Button(kInsertRange, u"&Insert Range", 190),
    Button(kDeleteRange, u"Del Ra&nge", 220),
};

constexpr LONG Row(int row) { return 10 + 30 * row; }
constexpr ControlTemplate Label(int row, const char16_t* text) {
  return {WC_STATIC, kLabel, text, 0, {10, Row(row) + 2, 150, Row(row) + 20}};
}
constexpr std::array<ControlTemplate, 3> NumberRow(int row, const char16_t* text, UINT edit, UINT spin) {
  const auto pair = kit::pages::EditWithSpin(edit, spin, Row(row));
  return {Label(row, text), pair[0], pair[1]};
}
constexpr std::array<ControlTemplate, 2> TextRow(int row, const char16_t* text, UINT edit) {
  return {Label(row, text), ControlTemplate{WC_EDIT, edit, u"", kTextEdit, {160, Row(row), 300, Row(row) + 22}}};
}
constexpr std::array<ControlTemplate, 2> ListRow(int row, const char16_t* text, UINT list) {
  return {Label(row, text), ControlTemplate{WC_COMBOBOX, list, u"", kDropDown, {160, Row(row), 300, Row(row) + 160}}};
}
constexpr std::array<ControlTemplate, 2> Answers(int row) {
  return {ControlTemplate{WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {120, Row(row), 200, Row(row) + 24}},
          ControlTemplate{WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {210, Row(row), 290, Row(row) + 24}}};
}

using kit::pages::Join;

constexpr auto kConsumerControls =
    Join(NumberRow(0, u"&ID:", kIdEdit, kIdSpin), TextRow(1, u"&Producer ID:", kProducerIdEdit),
         NumberRow(2, u"&Exchange Number:", kExchangeNumberEdit, kExchangeNumberSpin),
         NumberRow(3, u"&Group ID:", kGroupEdit, kGroupSpin),
         NumberRow(4, u"&Consumed Period (ms):", kPeriodEdit, kPeriodSpin),
         NumberRow(5, u"Update &Timeout (ms):", kTimeoutEdit, kTimeoutSpin), Answers(6));

// The consumed address is an edit for a group or an address and a list of the aliases for a
// name, in one place: the dialog shows one of them (the edit at first).
constexpr auto kProducerControls = Join(
    NumberRow(0, u"&ID:", kIdEdit, kIdSpin),
    NumberRow(1, u"&Exchange Number:", kExchangeNumberEdit, kExchangeNumberSpin),
    ListRow(2, u"Consumed &Type:", kConsumedTypeList), TextRow(3, u"Consumed &Address:", kAddressEdit),
    std::array{ControlTemplate{WC_COMBOBOX, kAliasNameList, u"", kDropDown, {160, Row(3), 300, Row(3) + 160}, true}},
    NumberRow(4, u"Producer I&nterval (ms):", kIntervalEdit, kIntervalSpin),
    NumberRow(5, u"&Reply Rate:", kReplyRateEdit, kReplyRateSpin), Answers(6));

constexpr auto kRangeControls =
    Join(ListRow(0, u"Reference:", kReferenceList), NumberRow(1, u"&Low Point:", kLowPointEdit, kLowPointSpin),
         NumberRow(2, u"&High Point:", kHighPointEdit, kHighPointSpin), Answers(3));

constexpr auto kAliasControls =
    Join(TextRow(0, u"&Alias:", kAliasEdit), TextRow(1, u"&IP Address:", kAddressEdit), Answers(2));

constexpr DialogTemplate kTemplates[] = {
    {kNamesWizard, u"New Device - Name Resolution", kPage, kNameControls},
    {kNamesSheet, u"Name Resolution", kPage, kNameControls},
    {kExchangesWizard, u"New Device - Exchange Configuration", kPage, kExchangeControls},
    {kExchangesSheet, u"Exchange Configuration", kPage, kExchangeControls},
    {kConsumerDialog, u"Consumer Exchange Properties", {320, Row(7) + 10}, kConsumerControls},
    {kProducerDialog, u"Producer Exchange Properties", {320, Row(7) + 10}, kProducerControls},
    {kRangeDialog, u"Range Properties", {320, Row(4) + 10}, kRangeControls},
    {kAliasDialog, u"Name Resolution Properties", {320, Row(3) + 10}, kAliasControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ge::egd::pages
