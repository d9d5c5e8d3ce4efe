// The dialog templates of the TIWAY driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "drivers/ti505/hiunet/pages/wizard_flow.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::ti505::tiway_pages {
namespace {

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr UINT kLabel = 0xFFFF;

constexpr LONG Row(int row) { return 8 + 26 * row; }
// The pages with a tenth row.
constexpr SIZE kTallPage{340, 272};
constexpr ControlTemplate Label(int row, const char16_t* text) {
  return {WC_STATIC, kLabel, text, 0, {10, Row(row), 155, Row(row) + 20}};
}
constexpr ControlTemplate List(int row, UINT id) {
  return {WC_COMBOBOX, id, u"", kList, {160, Row(row), 320, Row(row) + 160}};
}
constexpr ControlTemplate Edit(int row, UINT id) {
  return {WC_EDIT, id, u"", kNumberEdit, {160, Row(row), 240, Row(row) + 22}};
}
constexpr ControlTemplate Box(int row, UINT id, const char16_t* text) {
  return {WC_BUTTON, id, text, kCheckBox, {10, Row(row), 320, Row(row) + 20}};
}

using nx::kit::pages::Join;

// A row of a check box alone, and the line settings from row `first`: the dip switch choice,
// then modem operation, duplexing, encoding and baud rate.
constexpr std::array<ControlTemplate, 1> BoxRow(int row, UINT id, const char16_t* text) { return {Box(row, id, text)}; }
constexpr std::array<ControlTemplate, 2> EditRow(int row, UINT id, const char16_t* text) {
  return {Label(row, text), Edit(row, id)};
}
constexpr std::array<ControlTemplate, 2> ListRow(int row, UINT id, const char16_t* text) {
  return {Label(row, text), List(row, id)};
}
constexpr auto LineRows(int first) {
  return Join(BoxRow(first, kDipSwitches, u"Use &dipswitch settings"),
              ListRow(first + 1, kModemOperation, u"Modem operation:"), ListRow(first + 2, kDuplexing, u"Duplexing:"),
              ListRow(first + 3, kEncoding, u"Encoding:"), ListRow(first + 4, kBaudRate, u"Baud rate:"));
}
// A channel's time-outs from row `first`, under their use-defaults box `defaults`.
constexpr auto ChannelTimeoutRows(int first, UINT defaults, const char16_t* text) {
  return Join(BoxRow(first, defaults, text), EditRow(first + 1, kRtsCtsDelay, u"RTS/CTS delay (ms):"),
              EditRow(first + 2, kTransmitDelay, u"Transmit delay (ms):"),
              EditRow(first + 3, kSecondaryTurnAround, u"Secondary turnaround (ms):"));
}
constexpr auto HiuTimeoutRows(int first, UINT defaults, const char16_t* text) {
  return Join(BoxRow(first, defaults, text), EditRow(first + 1, kCtsWait, u"CTS wait (ms):"),
              EditRow(first + 2, kTransmitDelay, u"Transmit delay (ms):"));
}
constexpr auto AdapterRows() {
  return Join(ListRow(0, kAdapterType, u"Adapter type:"), ListRow(1, kHostConfiguration, u"Host configuration:"),
              ListRow(2, kMacroStorage, u"Macro storage:"));
}
constexpr auto ManagerParameterRows(int first) {
  return Join(BoxRow(first, kAutoRedundantMedia, u"Enable &auto redundant media"),
              BoxRow(first + 1, kAllowHiuDisconnect, u"Allow &HIUs to issue disconnect"),
              ListRow(first + 2, kHiuBuffers, u"Buffers for HIUs detected:"));
}
constexpr auto ManagerTimeoutRows(int first) {
  return Join(BoxRow(first, first == 0 ? kUseDefaults : kTimeoutDefaults, u"Use &defaults"),
              EditRow(first + 1, kPollDelay, u"Poll delay (ms):"),
              EditRow(first + 2, kPollPeriod, u"Poll period (ms):"),
              EditRow(first + 3, kMaximumPollTime, u"Maximum poll time (ms):"),
              ListRow(first + 4, kChannelRetries, u"Channel retries:"));
}
constexpr auto kAvailableRow = BoxRow(9, kChannelBAvailable, u"Channel B a&vailable");

// ---- the channel wizard ----

constexpr auto kAdapterControls = AdapterRows();
constexpr auto kHiuAdapterControls = EditRow(0, kNetworkAddress, u"Secondary address:");
constexpr auto kMhiuAdapterControls = EditRow(0, kMaximumSecondaryAddress, u"Maximum secondary address:");
constexpr auto kConfigurationControls = BoxRow(0, kUseDefaults, u"Use &default configuration");
constexpr auto kManagerParameterControls = ManagerParameterRows(0);
constexpr auto kManagerTimeoutControls = ManagerTimeoutRows(0);
constexpr auto kLineControls = LineRows(0);
constexpr auto kChannelBControls = Join(LineRows(0), kAvailableRow);
constexpr auto kChannelTimeoutControls = ChannelTimeoutRows(0, kUseDefaults, u"Use &defaults");
constexpr auto kHiuTimeoutControls = HiuTimeoutRows(0, kUseDefaults, u"Use &defaults");

// ---- the channel's property pages ----

constexpr auto kSheetAdapterControls =
    Join(AdapterRows(), EditRow(3, kMaximumSecondaryAddress, u"Maximum secondary address:"),
         EditRow(4, kNetworkAddress, u"Secondary address:"));
constexpr auto kSheetHiuControls = Join(BoxRow(0, kUseDefaults, u"Use &hardware defaults"), LineRows(1),
                                        HiuTimeoutRows(6, kTimeoutDefaults, u"U&se defaults"));
constexpr auto kSheetManagerControls =
    Join(BoxRow(0, kUseDefaults, u"Use &default configuration"), ManagerParameterRows(1), ManagerTimeoutRows(4));
constexpr auto kSheetChannelAControls = Join(LineRows(0), ChannelTimeoutRows(5, kTimeoutDefaults, u"Use d&efaults"));
constexpr auto kSheetChannelBControls = Join(kSheetChannelAControls, kAvailableRow);

// ---- the macro pages and dialogs ----

constexpr DWORD kMacroListStyle =
    LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER;
constexpr std::array<ControlTemplate, 4> MacroListRows(LONG top, UINT list, UINT add) {
  return {ControlTemplate{WC_LISTVIEW, list, u"", kMacroListStyle, {10, top, 330, top + 80}},
          ControlTemplate{WC_BUTTON, add, u"&Add...", WS_TABSTOP, {10, top + 86, 90, top + 106}},
          ControlTemplate{WC_BUTTON, add + 1, u"&Edit...", WS_TABSTOP, {100, top + 86, 180, top + 106}},
          ControlTemplate{WC_BUTTON, add + 2, u"&Remove", WS_TABSTOP, {190, top + 86, 270, top + 106}}};
}
constexpr auto kReadMacroControls = MacroListRows(10, kReadMacroList, kAddReadMacro);
constexpr auto kLinkMacroControls = MacroListRows(10, kLinkMacroList, kAddLinkMacro);
constexpr auto kSheetMacroControls =
    Join(MacroListRows(4, kReadMacroList, kAddReadMacro), MacroListRows(120, kLinkMacroList, kAddLinkMacro));
constexpr ControlTemplate kOk{WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {170, 0, 240, 22}};
constexpr ControlTemplate kCancel{WC_BUTTON, IDCANCEL, u"Cancel", WS_TABSTOP, {250, 0, 320, 22}};
constexpr ControlTemplate At(ControlTemplate control, int row) {
  control.rect = {control.rect.left, Row(row), control.rect.right, Row(row) + 22};
  return control;
}
constexpr auto kReadDialogControls = Join(
    EditRow(0, kMacroNumber, u"User defined macro number:"), EditRow(1, kMacroSecondary, u"Secondary Address:"),
    ListRow(2, kMacroType, u"Address Type:"), EditRow(3, kMacroStart, u"Starting Address:"),
    EditRow(4, kMacroEnd, u"Ending Address:"), EditRow(5, kMacroSourceId, u"Source ID:"),
    EditRow(6, kMacroReissueDelay, u"Re-Issue Delay (msec):"),
    BoxRow(7, kMacroExceptionFirst, u"Set Exception Flag on First Response?"),
    BoxRow(8, kMacroFreeze, u"Freeze Macro and Response On Exception?"), BoxRow(9, kMacroRepetitiveBox, u"Repetitive?"),
    BoxRow(10, kMacroAutoEnableBox, u"Automatically Enable?"), std::array{At(kOk, 11), At(kCancel, 11)});
constexpr auto kLinkDialogControls =
    Join(ListRow(0, kMacroTrigger, u"Trigger Macro:"), EditRow(1, kMacroNumber, u"User defined macro number:"),
         EditRow(2, kMacroSecondary, u"Secondary Address:"), EditRow(3, kMacroStart, u"Starting Address:"),
         BoxRow(4, kMacroExceptionFirst, u"Set Exception Flag on First Response?"),
         BoxRow(5, kMacroFreeze, u"Freeze Macro and Response On Exception?"), std::array{At(kOk, 6), At(kCancel, 6)});

constexpr ControlTemplate kNoControls[] = {{WC_STATIC, kLabel, u"", 0, {0, 0, 1, 1}}};

constexpr ControlTemplate kDeviceWizardControls[] = {
    {WC_STATIC, 0xFFFF, u"Select the desired bit order for V, K, WX, WY, and SS address types.", 0, {10, 4, 320, 36}},
    {WC_STATIC, 0xFFFF, u"Bit Order for V, K, WX, WY, SS", 0, {10, 40, 320, 58}},
    {WC_BUTTON, kBitOneIsMsb, u"Bit 1 Is &MSB", kFirstRadio, {20, 64, 300, 82}},
    {WC_BUTTON, kBitOneIsLsb, u"Bit 1 Is &LSB", BS_AUTORADIOBUTTON, {20, 88, 300, 106}},
};
constexpr ControlTemplate kDevicePropertyControls[] = {
    {WC_STATIC, 0xFFFF, u"Bit Order for V, K, WX, WY, SS", 0, {10, 10, 320, 28}},
    {WC_BUTTON, kBitOneIsMsb, u"Bit 1 Is &MSB", kFirstRadio, {20, 34, 300, 52}},
    {WC_BUTTON, kBitOneIsLsb, u"Bit 1 Is &LSB", BS_AUTORADIOBUTTON, {20, 58, 300, 76}},
};

constexpr DialogTemplate kTemplates[] = {
    {kDeviceWizard, u"New Device - Addressing Options", kPageSize, kDeviceWizardControls},
    {kDeviceProperty, u"Addressing Options", kPageSize, kDevicePropertyControls},
    {kSheetAdapter, u"Adapter", kPageSize, kSheetAdapterControls},
    {kSheetHiu, u"HIU", kPageSize, kSheetHiuControls},
    {kSheetManager, u"Network Manager", kPageSize, kSheetManagerControls},
    {kSheetChannelA, u"Channel A", kPageSize, kSheetChannelAControls},
    {kSheetChannelB, u"Channel B", kTallPage, kSheetChannelBControls},
    {kWizardAdapter, u"Adapter Configuration", kPageSize, kAdapterControls},
    {kWizardHiu, u"Adapter (HIU)", kPageSize, kHiuAdapterControls},
    {kWizardMhiu, u"Adapter (MHIU)", kPageSize, kMhiuAdapterControls},
    {kWizardManager, u"Network Manager Configuration", kPageSize, kConfigurationControls},
    {kWizardManagerParameters, u"Network Manager Parameters", kPageSize, kManagerParameterControls},
    {kWizardManagerTimeouts, u"Network Manager Timeouts", kPageSize, kManagerTimeoutControls},
    {kWizardChannelA, u"Channel A Configuration", kPageSize, kLineControls},
    {kWizardChannelATimeouts, u"Channel A Timeouts", kPageSize, kChannelTimeoutControls},
    {kWizardChannelB, u"Channel B Configuration", kTallPage, kChannelBControls},
    {kWizardChannelBTimeouts, u"Channel B Timeouts", kPageSize, kChannelTimeoutControls},
    {kWizardHiuParameters, u"HIU Parameters", kPageSize, kLineControls},
    {kWizardHiuTimeouts, u"HIU Timeouts", kPageSize, kHiuTimeoutControls},
    {kWizardHiuConfiguration, u"HIU Configuration", kPageSize, kConfigurationControls},
    {kWizardReadMacros, u"Read Macro Setup", kPageSize, kReadMacroControls},
    {kWizardLinkMacros, u"Link Macro Setup", kPageSize, kLinkMacroControls},
    {kSheetMacros, u"Macro Setup", kPageSize, kSheetMacroControls},
    {kReadMacroDialog, u"Macro Read", {340, 326}, kReadDialogControls},
    {kLinkMacroDialog, u"Macro Link", {340, 196}, kLinkDialogControls},
    {kWizardDummy, u"Dummy", kPageSize, kNoControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ti505::tiway_pages
