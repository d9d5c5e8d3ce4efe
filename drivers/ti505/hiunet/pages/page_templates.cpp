// The dialog templates of the TIWAY driver's pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "drivers/ti505/hiunet/pages/wizard_flow.h"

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

constexpr LONG Row(int row) { return 10 + 30 * row; }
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

// ---- the channel wizard ----

constexpr ControlTemplate kAdapterControls[] = {
    Label(0, u"Adapter type:"),  List(0, kAdapterType),       Label(1, u"Host configuration:"),
    List(1, kHostConfiguration), Label(2, u"Macro storage:"), List(2, kMacroStorage),
};
constexpr ControlTemplate kHiuAdapterControls[] = {Label(0, u"Secondary address:"), Edit(0, kNetworkAddress)};
constexpr ControlTemplate kMhiuAdapterControls[] = {Label(0, u"Maximum secondary address:"),
                                                    Edit(0, kMaximumSecondaryAddress)};
constexpr ControlTemplate kManagerControls[] = {Box(0, kUseDefaults, u"Use &default configuration")};
constexpr ControlTemplate kManagerParameterControls[] = {
    Box(0, kAutoRedundantMedia, u"Enable &auto redundant media"),
    Box(1, kAllowHiuDisconnect, u"Allow &HIUs to issue disconnect"),
    Label(2, u"Buffers for HIUs detected:"),
    List(2, kHiuBuffers),
};
constexpr ControlTemplate kManagerTimeoutControls[] = {
    Box(0, kUseDefaults, u"Use &defaults"),
    Label(1, u"Poll delay (ms):"),
    Edit(1, kPollDelay),
    Label(2, u"Poll period (ms):"),
    Edit(2, kPollPeriod),
    Label(3, u"Maximum poll time (ms):"),
    Edit(3, kMaximumPollTime),
    Label(4, u"Channel retries:"),
    List(4, kChannelRetries),
};
constexpr ControlTemplate kLineControls[] = {
    Box(0, kDipSwitches, u"Use &dipswitch settings"),
    Label(1, u"Modem operation:"),
    List(1, kModemOperation),
    Label(2, u"Duplexing:"),
    List(2, kDuplexing),
    Label(3, u"Encoding:"),
    List(3, kEncoding),
    Label(4, u"Baud rate:"),
    List(4, kBaudRate),
};
constexpr ControlTemplate kChannelBControls[] = {
    Box(0, kDipSwitches, u"Use &dipswitch settings"),
    Label(1, u"Modem operation:"),
    List(1, kModemOperation),
    Label(2, u"Duplexing:"),
    List(2, kDuplexing),
    Label(3, u"Encoding:"),
    List(3, kEncoding),
    Label(4, u"Baud rate:"),
    List(4, kBaudRate),
    Box(5, kChannelBAvailable, u"Channel B a&vailable"),
};
constexpr ControlTemplate kChannelTimeoutControls[] = {
    Box(0, kUseDefaults, u"Use &defaults"), Label(1, u"RTS/CTS delay (ms):"), Edit(1, kRtsCtsDelay),
    Label(2, u"Transmit delay (ms):"),      Edit(2, kTransmitDelay),          Label(3, u"Secondary turnaround (ms):"),
    Edit(3, kSecondaryTurnAround),
};
constexpr ControlTemplate kHiuConfigurationControls[] = {Box(0, kUseDefaults, u"Use &default configuration")};
constexpr ControlTemplate kHiuTimeoutControls[] = {
    Box(0, kUseDefaults, u"Use &defaults"), Label(1, u"CTS wait (ms):"), Edit(1, kCtsWait),
    Label(2, u"Transmit delay (ms):"),      Edit(2, kTransmitDelay),
};
constexpr ControlTemplate kNoControls[] = {{WC_STATIC, kLabel, u"", 0, {0, 0, 1, 1}}};

constexpr ControlTemplate kDeviceWizardControls[] = {
    {WC_STATIC, 0xFFFF, u"Select the desired bit order for V, K, WX, WY, and SS address types.", 0, {10, 10, 320, 28}},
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
    {kWizardAdapter, u"Adapter Configuration", kPageSize, kAdapterControls},
    {kWizardHiu, u"Adapter (HIU)", kPageSize, kHiuAdapterControls},
    {kWizardMhiu, u"Adapter (MHIU)", kPageSize, kMhiuAdapterControls},
    {kWizardManager, u"Network Manager Configuration", kPageSize, kManagerControls},
    {kWizardManagerParameters, u"Network Manager Parameters", kPageSize, kManagerParameterControls},
    {kWizardManagerTimeouts, u"Network Manager Timeouts", kPageSize, kManagerTimeoutControls},
    {kWizardChannelA, u"Channel A Configuration", kPageSize, kLineControls},
    {kWizardChannelATimeouts, u"Channel A Timeouts", kPageSize, kChannelTimeoutControls},
    {kWizardChannelB, u"Channel B Configuration", kPageSize, kChannelBControls},
    {kWizardChannelBTimeouts, u"Channel B Timeouts", kPageSize, kChannelTimeoutControls},
    {kWizardHiuParameters, u"HIU Parameters", kPageSize, kLineControls},
    {kWizardHiuTimeouts, u"HIU Timeouts", kPageSize, kHiuTimeoutControls},
    {kWizardHiuConfiguration, u"HIU Configuration", kPageSize, kHiuConfigurationControls},
    {kWizardReadMacros, u"Read Macro Setup", kPageSize, kNoControls},
    {kWizardLinkMacros, u"Link Macro Setup", kPageSize, kNoControls},
    {kWizardDummy, u"Dummy", kPageSize, kNoControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::ti505::tiway_pages
