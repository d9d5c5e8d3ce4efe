// The dialog templates of the driver's pages, and the texts only the pages use.
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace nx::modbus_tcp::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kNumberEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
constexpr SIZE kPageSize{340, 240};

constexpr ControlTemplate kChannelControls[] = {
    {WC_BUTTON, kSingleSocket, u"&Share a single socket across all devices on this channel",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 10, 330, 28}},
    {WC_BUTTON, kMultipleSockets, u"&Use one or more sockets per device on this channel", BS_AUTORADIOBUTTON,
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

#define NX_ACCESS_CONTROLS                                                                                  \
  {WC_BUTTON, kZeroBased, u"Use &zero based addressing", kCheckBox, {10, 10, 330, 28}},                   \
      {WC_BUTTON, kZeroBasedBits, u"Use &zero based bit addressing within registers", kCheckBox,           \
       {10, 34, 330, 52}},                                                                                  \
      {WC_BUTTON, kMaskWrites, u"Use &holding register bit mask writes", kCheckBox, {10, 58, 330, 76}},    \
      {WC_BUTTON, kFunction06, u"Use Modbus function &06 for single register writes", kCheckBox,           \
       {10, 82, 330, 100}},                                                                                 \
      {WC_BUTTON, kFunction05, u"Use Modbus function 0&5 for single coil writes", kCheckBox,               \
       {10, 106, 330, 124}},                                                                                \
      {WC_COMBOBOX, kPrivileges, u"", kList, {160, 130, 330, 200}}

#define NX_ENCODING_CONTROLS                                                                                \
  {WC_BUTTON, kModbusByteOrder, u"Use default Modbus &byte order", kCheckBox, {10, 154, 330, 172}},        \
      {WC_BUTTON, kFirstWordLow, u"First &word low in 32 bit data types", kCheckBox, {10, 178, 330, 196}}, \
      {WC_BUTTON, kFirstDwordLow, u"First &DWord low in 64 bit data types", kCheckBox, {10, 202, 330, 220}}, \
      {WC_BUTTON, kModiconBits, u"Use Modicon bit &ordering ( bit 0 is MSB )", kCheckBox, {10, 226, 330, 244}}

constexpr ControlTemplate kAccessControls[] = {NX_ACCESS_CONTROLS};
constexpr ControlTemplate kEncodingControls[] = {NX_ENCODING_CONTROLS};
constexpr ControlTemplate kSettingsControls[] = {NX_ACCESS_CONTROLS, NX_ENCODING_CONTROLS};

#undef NX_ACCESS_CONTROLS
#undef NX_ENCODING_CONTROLS

// Each edit comes just before its spin button, which takes it as its buddy.
constexpr ControlTemplate kBlockControls[] = {
    {WC_EDIT, kOutputCoilsEdit, u"", kNumberEdit, {160, 10, 230, 32}},
    {UPDOWN_CLASS, kOutputCoilsSpin, u"", kSpin, {230, 10, 246, 32}},
    {WC_EDIT, kInputCoilsEdit, u"", kNumberEdit, {160, 40, 230, 62}},
    {UPDOWN_CLASS, kInputCoilsSpin, u"", kSpin, {230, 40, 246, 62}},
    {WC_EDIT, kInternalRegistersEdit, u"", kNumberEdit, {160, 70, 230, 92}},
    {UPDOWN_CLASS, kInternalRegistersSpin, u"", kSpin, {230, 70, 246, 92}},
    {WC_EDIT, kHoldingRegistersEdit, u"", kNumberEdit, {160, 100, 230, 122}},
    {UPDOWN_CLASS, kHoldingRegistersSpin, u"", kSpin, {230, 100, 246, 122}},
    {WC_BUTTON, kBlockStringReads, u"Perform &block reads on strings", kCheckBox, {10, 132, 330, 150}},
};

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
    {WC_BUTTON, kDeactivateOnIllegalAddress, u"&Deactivate tags on illegal address exception", kCheckBox,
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
