// The dialog templates of the driver's pages, and the texts only the pages use.
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/resources/string_table.h"

namespace nx::modbus_tcp::pages {
namespace {

using modbus_pages::kCheckBox;
using modbus_pages::kNumberEdit;
using modbus_pages::kPageSize;
using modbus_pages::kSpin;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;

constexpr ControlTemplate kChannelControls[] = {
    {WC_BUTTON,
     kSingleSocket,
     u"&Share a single socket across all devices on this channel",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     {10, 10, 330, 28}},
    {WC_BUTTON,
     kMultipleSockets,
     u"&Use one or more sockets per device on this channel",
     BS_AUTORADIOBUTTON,
     {10, 34, 330, 52}},
    {WC_STATIC, 0xFFFF, u"Maximum sockets per device:", WS_GROUP, {30, 62, 200, 80}},
    {WC_EDIT, kMaxSocketsEdit, u"", kNumberEdit, {210, 60, 260, 82}},
    {UPDOWN_CLASS, kMaxSocketsSpin, u"", kSpin, {260, 60, 276, 82}},
    {WC_STATIC, 0xFFFF, u"Port:", 0, {10, 102, 150, 120}},
    {WC_EDIT, kGlobalPort, u"", kNumberEdit, {160, 100, 240, 122}},
    {WC_STATIC, 0xFFFF, u"Protocol:", 0, {10, 132, 150, 150}},
    {WC_COMBOBOX, kGlobalProtocol, u"", kList, {160, 130, 240, 200}},
};

constexpr ControlTemplate kEthernetControls[] = {
    {WC_STATIC, 0xFFFF, u"Port:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPort, u"", kNumberEdit, {160, 10, 240, 32}},
    {WC_STATIC, 0xFFFF, u"IP protocol:", 0, {10, 42, 150, 60}},
    {WC_COMBOBOX, kProtocol, u"", kList, {160, 40, 240, 110}},
};

constexpr std::array<ControlTemplate, 1> kPrivilegesList = {
    {{WC_COMBOBOX, kPrivileges, u"", kList, {160, 130, 330, 200}}}};
constexpr auto kAccessControls =
    modbus_pages::Join(modbus_pages::DataAccessControls(kDataSettingsIds), kPrivilegesList);
constexpr auto kEncodingControls = modbus_pages::DataEncodingControls(kDataSettingsIds, 10);
// Both on one page: the encoding rows closer together, below the privileges' list.
constexpr auto kSettingsControls =
    modbus_pages::Join(kAccessControls, modbus_pages::DataEncodingControls(kDataSettingsIds, 158, 20));

constexpr std::array<ControlTemplate, 1> kStringReadsBox = {
    {modbus_pages::CheckBoxRow(kBlockStringReads, u"Perform &block reads on strings", 132)}};
constexpr auto kBlockControls =
    modbus_pages::Join(modbus_pages::kBlockSizeLabels, modbus_pages::BlockSizeControls(kBlockSizeIds), kStringReadsBox);

constexpr ControlTemplate kImportControls[] = {
    {WC_EDIT, kImportFile, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {10, 34, 290, 56}},
    {WC_BUTTON, kImportBrowse, u"...", BS_PUSHBUTTON | WS_TABSTOP, {296, 34, 330, 56}},
    {WC_BUTTON, kIncludeDescriptions, u"Include &descriptions?", kCheckBox, {10, 66, 330, 84}},
};

constexpr ControlTemplate kUnsolicitedControls[] = {
    {WC_BUTTON, kDataBadUntilWrite, u"&Data is bad until written", kCheckBox, {10, 10, 330, 28}},
    {WC_EDIT, kSlaveTimeout, u"", kNumberEdit, {160, 40, 240, 62}},
};

constexpr ControlTemplate kErrorHandlingControls[] = {
    {WC_BUTTON,
     kDeactivateOnIllegalAddress,
     u"&Deactivate tags on illegal address exception",
     kCheckBox,
     {10, 10, 330, 28}},
};

constexpr DialogTemplate kTemplates[] = {
    {kChannelProperty, u"Ethernet", kPageSize, kChannelControls},
    {kChannelWizard, u"New Channel - Ethernet", kPageSize, kChannelControls},
    {kEthernetProperty, u"Ethernet", kPageSize, kEthernetControls},
    {kEthernetWizard, u"New Device - Ethernet", kPageSize, kEthernetControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kDataAccessWizard, u"New Device - Data Access Settings", kPageSize, kAccessControls},
    {kEncodingWizard, u"New Device - Data Encoding Settings", kPageSize, kEncodingControls},
    {kBlocksProperty, u"Blocks", kPageSize, kBlockControls},
    {kBlocksWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kImportProperty, u"Variable Import Settings", kPageSize, kImportControls},
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kImportControls},
    {kUnsolicitedProperty, u"Unsolicited", kPageSize, kUnsolicitedControls},
    {kUnsolicitedWizard, u"New Device - Unsolicited", kPageSize, kUnsolicitedControls},
    {kErrorHandlingProperty, u"Error Handling", kPageSize, kErrorHandlingControls},
    {kErrorHandlingWizard, u"New Device - Error Handling", kPageSize, kErrorHandlingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kPageStrings[] = {
    {kModiconCaption, u"Use Modicon bit &ordering ( bit %d is MSB )"},
    {kImportFilter, u"Concept Variable Export File (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {kImportTitle, u"Import Tags from File"},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace nx::modbus_tcp::pages
