// The dialog templates of the driver's channel and device pages.
#include "drivers/clients/opclink/pages/item_browsers.h"
#include "drivers/clients/opclink/pages/number_fields.h"
#include "drivers/clients/opclink/pages/page_ids.h"
#include "drivers/clients/opclink/pages/server_browser.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"

namespace nx::opclink::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr SIZE kPageSize{340, 240};
constexpr WORD kLabel = 0xFFFF;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kNumberStyle = ES_NUMBER | WS_TABSTOP | WS_BORDER;
constexpr DWORD kItemTreeStyle =
    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER;

// A browser's OK, Cancel and help buttons, right-aligned at `right`.
#define OPC_BROWSER_BUTTONS(top, right, help, helpText)                                         \
  ControlTemplate{WC_BUTTON,                                                                    \
                  static_cast<WORD>(IDOK),                                                      \
                  u"OK",                                                                        \
                  BS_DEFPUSHBUTTON | WS_TABSTOP,                                                \
                  {right - 230, top, right - 160, top + 24}},                                   \
      ControlTemplate{WC_BUTTON,                                                                \
                      static_cast<WORD>(IDCANCEL),                                              \
                      u"Cancel",                                                                \
                      BS_PUSHBUTTON | WS_TABSTOP,                                               \
                      {right - 150, top, right - 80, top + 24}},                                \
      ControlTemplate {                                                                         \
    WC_BUTTON, help, helpText, BS_PUSHBUTTON | WS_TABSTOP, { right - 70, top, right, top + 24 } \
  }

#define OPC_SERVER_CONTROLS(top)                                                                                 \
  ControlTemplate{WC_STATIC, kLabel, u"&Prog ID:", 0, {10, top, 150, top + 18}},                                 \
      ControlTemplate{WC_EDIT, kProgIdEdit, u"", kEditStyle, {156, top, 330, top + 22}},                         \
      ControlTemplate{WC_STATIC, kLabel, u"Remote &machine name:", 0, {10, top + 30, 150, top + 48}},            \
      ControlTemplate{WC_EDIT, kMachineEdit, u"", kEditStyle, {156, top + 30, 330, top + 52}},                   \
      ControlTemplate{WC_STATIC, kLabel, u"&Connection type:", 0, {10, top + 60, 150, top + 78}},                \
      ControlTemplate{                                                                                           \
          WC_COMBOBOX, kConnectionTypeList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {156, top + 60, 250, top + 82}}, \
      ControlTemplate {                                                                                          \
    WC_BUTTON, kSelectServerButton, u"&Select server...", BS_PUSHBUTTON | WS_TABSTOP, {                          \
      216, top + 92, 330, top + 116                                                                              \
    }                                                                                                            \
  }

#define OPC_CONNECTION_CONTROLS(top)                                                                        \
  ControlTemplate{WC_STATIC, kLabel, u"&Retry failed connection every", 0, {10, top, 190, top + 18}},       \
      ControlTemplate{WC_EDIT, kRetryEdit, u"", kNumberStyle, {196, top, 246, top + 22}},                   \
      ControlTemplate{UPDOWN_CLASS, kRetrySpin, u"", kNumberSpinStyle, {246, top, 262, top + 22}},          \
      ControlTemplate{WC_STATIC, kLabel, u"seconds.", 0, {268, top, 330, top + 18}},                        \
      ControlTemplate{WC_STATIC, kLabel, u"&Query server &status every", 0, {10, top + 30, 190, top + 48}}, \
      ControlTemplate{WC_EDIT, kStatusEdit, u"", kNumberStyle, {196, top + 30, 246, top + 52}},             \
      ControlTemplate{UPDOWN_CLASS, kStatusSpin, u"", kNumberSpinStyle, {246, top + 30, 262, top + 52}},    \
      ControlTemplate {                                                                                     \
    WC_STATIC, kLabel, u"seconds.", 0, { 268, top + 30, 330, top + 48 }                                     \
  }

constexpr ControlTemplate kServerWizardControls[] = {
    ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"Specify the OPC server this channel will connect to. Click the 'Select server...' button to "
                    u"browse for available OPC servers.",
                    0,
                    {84, 10, 330, 100}},
    OPC_SERVER_CONTROLS(110)};
constexpr ControlTemplate kServerSheetControls[] = {OPC_SERVER_CONTROLS(10)};

constexpr ControlTemplate kConnectionWizardControls[] = {
    ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}},
    ControlTemplate{WC_STATIC,
                    kLabel,
                    u"Specify the time interval between connection retry attempts. Specify the time interval between "
                    u"server status checks. See help for details.",
                    0,
                    {84, 10, 330, 100}},
    OPC_CONNECTION_CONTROLS(110)};
constexpr ControlTemplate kConnectionSheetControls[] = {OPC_CONNECTION_CONTROLS(10)};

#undef OPC_SERVER_CONTROLS
#undef OPC_CONNECTION_CONTROLS

#define OPC_NUMBER(label, top, edit, spin)                                                            \
  ControlTemplate{WC_STATIC, kLabel, label, 0, {10, top, 190, top + 18}},                             \
      ControlTemplate{WC_EDIT, edit, u"", kNumberStyle, {196, top, 266, top + 22}}, ControlTemplate { \
    UPDOWN_CLASS, spin, u"", kNumberSpinStyle, { 266, top, 282, top + 22 }                            \
  }

#define OPC_GROUP_CONTROLS(top)                                                                                   \
  ControlTemplate{WC_STATIC, kLabel, u"&Name (optional):", 0, {10, top, 190, top + 18}},                          \
      ControlTemplate{WC_EDIT, kGroupNameEdit, u"", kEditStyle, {196, top, 330, top + 22}},                       \
      ControlTemplate{WC_STATIC, kLabel, u"Update &mode:", 0, {10, top + 26, 190, top + 44}},                     \
      ControlTemplate{                                                                                            \
          WC_COMBOBOX, kUpdateModeList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {196, top + 26, 300, top + 48}},      \
      OPC_NUMBER(u"&Update/Poll rate (ms):", top + 52, kUpdateRateEdit, kUpdateRateSpin),                         \
      ControlTemplate{WC_STATIC, kLabel, u"Percent &deadband:", 0, {10, top + 78, 190, top + 96}},                \
      ControlTemplate{WC_EDIT, kDeadbandEdit, u"", kEditStyle, {196, top + 78, 282, top + 100}},                  \
      ControlTemplate{WC_STATIC, kLabel, u"&Language ID:", 0, {10, top + 104, 190, top + 122}}, ControlTemplate { \
    WC_EDIT, kLanguageEdit, u"", kNumberStyle, { 196, top + 104, 282, top + 126 }                                 \
  }

#define OPC_REQUEST_CONTROLS(top)                                                                                      \
  ControlTemplate{WC_BUTTON, kLabel, u"Request size", BS_GROUPBOX, {4, top, 336, top + 60}},                           \
      OPC_NUMBER(u"Max items per &read:", top + 10, kMaxReadEdit, kMaxReadSpin),                                       \
      OPC_NUMBER(u"Max items per &write:", top + 34, kMaxWriteEdit, kMaxWriteSpin),                                    \
      ControlTemplate{WC_BUTTON, kLabel, u"Asynchronous request timeout", BS_GROUPBOX, {4, top + 66, 336, top + 126}}, \
      OPC_NUMBER(u"R&ead timeout (ms):", top + 76, kReadTimeoutEdit, kReadTimeoutSpin),                                \
      OPC_NUMBER(u"Wr&ite timeout (ms):", top + 100, kWriteTimeoutEdit, kWriteTimeoutSpin)

#define OPC_WATCHDOG_CONTROLS(top)                                                                                   \
  ControlTemplate{WC_BUTTON,                                                                                         \
                  kWatchdogCheck,                                                                                    \
                  u"&Enable watchdog (exception mode only)",                                                         \
                  BS_AUTOCHECKBOX | WS_TABSTOP,                                                                      \
                  {10, top, 330, top + 20}},                                                                         \
      ControlTemplate{WC_STATIC, kLabel, u"&Item ID of watchdog tag (optional):", 0, {10, top + 26, 330, top + 44}}, \
      ControlTemplate{WC_EDIT, kWatchdogItemEdit, u"", kEditStyle, {10, top + 48, 290, top + 70}},                   \
      ControlTemplate{                                                                                               \
          WC_BUTTON, kWatchdogBrowseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {296, top + 48, 330, top + 70}},     \
      ControlTemplate{WC_STATIC, kLabel, u"&Reconnect after", 0, {10, top + 76, 130, top + 94}},                     \
      ControlTemplate{WC_EDIT, kPeriodsEdit, u"", kNumberStyle, {136, top + 76, 176, top + 98}},                     \
      ControlTemplate{UPDOWN_CLASS, kPeriodsSpin, u"", kNumberSpinStyle, {176, top + 76, 192, top + 98}},            \
      ControlTemplate {                                                                                              \
    WC_STATIC, kLabel, u"missed updates", 0, { 198, top + 76, 330, top + 94 }                                        \
  }

#define OPC_IMPORT_CONTROLS(top)                                                                                 \
  ControlTemplate {                                                                                              \
    WC_BUTTON, kImportButton, u"&Select import items...", BS_PUSHBUTTON | WS_TABSTOP, { 10, top, 170, top + 24 } \
  }

#define OPC_WIZARD_HEAD(text)                                                       \
  ControlTemplate{WC_STATIC, kBitmap, u"", 0, {10, 10, 74, 100}}, ControlTemplate { \
    WC_STATIC, kLabel, text, 0, { 84, 10, 330, 100 }                                \
  }

constexpr ControlTemplate kGroupWizardControls[] = {
    OPC_WIZARD_HEAD(u"Specify the properties of the OPC Group associated with this device."), OPC_GROUP_CONTROLS(104)};
constexpr ControlTemplate kGroupSheetControls[] = {OPC_GROUP_CONTROLS(10)};
constexpr ControlTemplate kRequestsWizardControls[] = {
    OPC_WIZARD_HEAD(u"Specify the maximum number of items that can be included in each read and write request. "
                    u"Specify asynchronous read and write timeouts."),
    OPC_REQUEST_CONTROLS(104)};
constexpr ControlTemplate kRequestsSheetControls[] = {OPC_REQUEST_CONTROLS(10)};
constexpr ControlTemplate kWatchdogWizardControls[] = {
    OPC_WIZARD_HEAD(u"Enable to monitor callback integrity when using update by exception mode. A watchdog tag is "
                    u"required to force callbacks at the requested update rate. This tag may be added by your client "
                    u"or automatically by the driver. See help for details."),
    OPC_WATCHDOG_CONTROLS(110)};
constexpr ControlTemplate kWatchdogSheetControls[] = {OPC_WATCHDOG_CONTROLS(10)};
constexpr ControlTemplate kImportWizardControls[] = {
    OPC_WIZARD_HEAD(u"Use the server browser to select items to import into this device. These items will be added "
                    u"to the OPC group associated with this device."),
    OPC_IMPORT_CONTROLS(110)};
constexpr ControlTemplate kImportSheetControls[] = {OPC_IMPORT_CONTROLS(10)};

#undef OPC_NUMBER
#undef OPC_GROUP_CONTROLS
#undef OPC_REQUEST_CONTROLS
#undef OPC_WATCHDOG_CONTROLS
#undef OPC_IMPORT_CONTROLS
#undef OPC_WIZARD_HEAD

constexpr ControlTemplate kServerBrowserControls[] = {
    ControlTemplate{WC_TREEVIEW,
                    kServerTree,
                    u"",
                    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_TABSTOP | WS_BORDER,
                    {10, 10, 330, 180}},
    ControlTemplate{WC_STATIC, kLabel, u"&Prog ID:", 0, {10, 190, 150, 208}},
    ControlTemplate{WC_EDIT, kBrowserProgIdEdit, u"", kEditStyle, {156, 190, 330, 212}},
    ControlTemplate{WC_STATIC, kLabel, u"Remote &machine name:", 0, {10, 218, 150, 236}},
    ControlTemplate{WC_EDIT, kBrowserMachineEdit, u"", kEditStyle, {156, 218, 330, 240}},
    OPC_BROWSER_BUTTONS(250, 330, kBrowserHelpButton, u"Help"),
};

constexpr ControlTemplate kWatchdogBrowserControls[] = {
    ControlTemplate{WC_TREEVIEW, kItemTree, u"", kItemTreeStyle, {10, 10, 330, 240}},
    OPC_BROWSER_BUTTONS(250, 330, kWatchdogBrowserHelpButton, u"&Help"),
};

constexpr ControlTemplate kImportBrowserControls[] = {
    ControlTemplate{WC_TREEVIEW, kItemTree, u"", kItemTreeStyle, {10, 10, 250, 210}},
    ControlTemplate{WC_STATIC, kLabel, u"&Leaf filter:", 0, {10, 220, 100, 238}},
    ControlTemplate{WC_EDIT, kLeafFilterEdit, u"", kEditStyle, {106, 220, 250, 242}},
    ControlTemplate{WC_STATIC, kLabel, u"&Type filter:", 0, {10, 250, 100, 268}},
    ControlTemplate{
        WC_COMBOBOX, kTypeFilterList, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {106, 250, 250, 272}},
    ControlTemplate{WC_STATIC, kLabel, u"A&ccess filter:", 0, {10, 280, 100, 298}},
    ControlTemplate{WC_COMBOBOX, kAccessFilterList, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {106, 280, 250, 302}},
    ControlTemplate{WC_BUTTON, kAddItemsButton, u"&Add items >>", BS_PUSHBUTTON | WS_TABSTOP, {260, 60, 380, 84}},
    ControlTemplate{WC_BUTTON, kAddBranchButton, u"Add b&ranch >>", BS_PUSHBUTTON | WS_TABSTOP, {260, 94, 380, 118}},
    ControlTemplate{
        WC_BUTTON, kRemoveItemsButton, u"<< &Remove items", BS_PUSHBUTTON | WS_TABSTOP, {260, 128, 380, 152}},
    ControlTemplate{WC_STATIC, kLabel, u"&Import Items:", 0, {390, 10, 630, 28}},
    ControlTemplate{WC_LISTVIEW,
                    kImportList,
                    u"",
                    LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
                    {390, 30, 630, 302}},
    OPC_BROWSER_BUTTONS(314, 630, kImportBrowserHelpButton, u"Help"),
};

#undef OPC_BROWSER_BUTTONS

constexpr DialogTemplate kTemplates[] = {
    {kImportBrowserTemplate, u"Select Items to Import", {640, 348}, kImportBrowserControls},
    {kWatchdogBrowserTemplate, u"Select Watchdog Item", {340, 284}, kWatchdogBrowserControls},
    {kServerBrowserTemplate, u"Select OPC Server", {340, 284}, kServerBrowserControls},
    {kServerWizard, u"New Channel - OPC Server", kPageSize, kServerWizardControls},
    {kServerSheet, u"OPC Server", kPageSize, kServerSheetControls},
    {kConnectionWizard, u"New Channel - Connection", kPageSize, kConnectionWizardControls},
    {kConnectionSheet, u"Connection", kPageSize, kConnectionSheetControls},
    {kGroupWizard, u"New Device - OPC Group", kPageSize, kGroupWizardControls},
    {kGroupSheet, u"OPC Group", kPageSize, kGroupSheetControls},
    {kRequestsWizard, u"New Device - Communications Parameters", kPageSize, kRequestsWizardControls},
    {kRequestsSheet, u"Comm. Parameters", kPageSize, kRequestsSheetControls},
    {kWatchdogWizard, u"New Device - Watchdog", kPageSize, kWatchdogWizardControls},
    {kWatchdogSheet, u"Watchdog", kPageSize, kWatchdogSheetControls},
    {kImportWizard, u"New Device - Import", kPageSize, kImportWizardControls},
    {kImportSheet, u"Import", kPageSize, kImportSheetControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::opclink::pages
