// The dialog templates of the driver's pages and dialogs, and the texts only they use.
#include "drivers/honeywell_roc/hc900_common/pages/port_pages.h"
#include "drivers/honeywell_roc/hw_hc900_eth/pages/page_ids.h"
#include "drivers/kit/pages/page_controls.h"
#include "platform/resources/string_table.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::hc900::pages {
namespace {

using kit::pages::kCheckBox;
using kit::pages::kNumberEdit;
using kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr DWORD kListBox = LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_BORDER;
constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kPathEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr SIZE kDialogSize{320, 220};

constexpr auto kTcpIpControls = pages::PortControls(kPort);
constexpr auto kTcpIpWizardControls = pages::PortWizardControls(kPort);
constexpr auto kSettingsControls = pages::WordOrderControls(kFirstWordLow);

constexpr std::array<ControlTemplate, 4> kBlockLabels{{
    {WC_STATIC, 0xFFFF, u"Output coils:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"Input coils:", 0, {10, 42, 150, 60}},
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 72, 150, 90}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 102, 150, 120}},
}};
constexpr auto kBlockControls = kit::pages::Join(
    kBlockLabels, kit::pages::BlockSizeControls<4>({{{kOutputCoilsEdit, kOutputCoilsSpin},
                                                     {kInputCoilsEdit, kInputCoilsSpin},
                                                     {kInternalRegistersEdit, kInternalRegistersSpin},
                                                     {kHoldingRegistersEdit, kHoldingRegistersSpin}}}));

constexpr ControlTemplate kGenerationControls[] = {
    {WC_STATIC, 0xFFFF, u"Number of &loops:", 0, {10, 12, 200, 30}},
    {WC_EDIT, kLoops, u"", kNumberEdit, {210, 10, 260, 32}},
    {WC_STATIC, 0xFFFF, u"Number of &variables:", 0, {10, 42, 200, 60}},
    {WC_EDIT, kVariables, u"", kNumberEdit, {210, 40, 260, 62}},
    {WC_STATIC, 0xFFFF, u"Number of &signal tags:", 0, {10, 72, 200, 90}},
    {WC_EDIT, kSignalTags, u"", kNumberEdit, {210, 70, 260, 92}},
    {WC_STATIC, 0xFFFF, u"Number of set point &programmers:", 0, {10, 102, 200, 120}},
    {WC_EDIT, kProgrammers, u"", kNumberEdit, {210, 100, 260, 122}},
    {WC_BUTTON, kDetails, u"&Details...", kPushButton, {270, 100, 330, 122}},
    {WC_STATIC,
     0xFFFF,
     u"WARNING: Generated tags may not be valid if Custom Modbus Map is in use in controller.",
     0,
     {10, 140, 330, 180}},
};

constexpr ControlTemplate kImportControls[] = {
    {WC_LISTBOX, kImportFiles, u"", kListBox, {10, 10, 250, 200}},
    {WC_BUTTON, kAddFile, u"&Add...", kPushButton, {260, 10, 330, 32}},
    {WC_BUTTON, kRemoveFile, u"&Remove", kPushButton, {260, 40, 330, 62}},
    {WC_BUTTON, kImportOptions, u"&Options...", kPushButton, {260, 70, 330, 92}},
};

constexpr ControlTemplate kProgrammerControls[] = {
    {WC_LISTVIEW,
     kProgrammerList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER,
     {10, 10, 230, 176}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {240, 10, 310, 34}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {240, 40, 310, 64}},
    {WC_BUTTON, kProgrammersHelpButton, u"&Help", kPushButton, {240, 70, 310, 94}},
};

constexpr ControlTemplate kSegmentControls[] = {
    {WC_STATIC, 0xFFFF, u"Number of &segments:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kSegments, u"", kNumberEdit, {160, 10, 210, 32}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 186, 80, 210}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {90, 186, 160, 210}},
    {WC_BUTTON, kSegmentsHelpButton, u"&Help", kPushButton, {170, 186, 240, 210}},
};

constexpr ControlTemplate kAddFileControls[] = {
    {WC_STATIC, 0xFFFF, u"Import &file:", 0, {10, 12, 300, 30}},
    {WC_EDIT, kFilePath, u"", kPathEdit, {10, 34, 270, 56}},
    {WC_BUTTON, kBrowse, u"...", kPushButton, {276, 34, 310, 56}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 186, 80, 210}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {90, 186, 160, 210}},
    {WC_BUTTON, kAddFileHelpButton, u"&Help", kPushButton, {170, 186, 240, 210}},
};

constexpr ControlTemplate kOptionControls[] = {
    {WC_BUTTON, kDescriptionsCheck, u"&Display descriptions", kCheckBox, {10, 10, 300, 30}},
    {WC_BUTTON, kRegenerate, u"&Regenerate imported tags", kCheckBox, {10, 40, 300, 60}},
    {WC_STATIC, 0xFFFF, u"Tag naming:", 0, {10, 72, 120, 90}},
    {WC_COMBOBOX, kNamingStyle, u"", kList, {130, 70, 260, 150}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 186, 140, 210}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPushButton, {150, 186, 230, 210}},
};

constexpr DialogTemplate kTemplates[] = {
    {kTcpIpProperty, u"TCP/IP", kPageSize, kTcpIpControls},
    {kTcpIpWizard, u"New Device - TCP/IP", kPageSize, kTcpIpWizardControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
    {kBlocksProperty, u"Blocks", kPageSize, kBlockControls},
    {kBlocksWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kGenerationProperty, u"Tag Generation", kPageSize, kGenerationControls},
    {kGenerationWizard, u"New Device - Tag Generation", kPageSize, kGenerationControls},
    {kImportProperty, u"Tag Import", kPageSize, kImportControls},
    {kImportWizard, u"New Device - Tag Import", kPageSize, kImportControls},
    {kProgrammersDialog, u"Set Point Programmer Details", kDialogSize, kProgrammerControls},
    {kSegmentsDialog, u"Edit Segments", kDialogSize, kSegmentControls},
    {kAddFileDialog, u"Add Import File", kDialogSize, kAddFileControls},
    {kImportOptionsDialog, u"Tag Import Options", kDialogSize, kOptionControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kPageStrings[] = {
    {kProgrammerColumn, u"Programmer"},
    {kSegmentsColumn, u"Segments"},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace nx::hc900::pages
