// The dialog templates of the driver's device pages, and the texts only the pages use.
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace modbus_rtu::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kNumberEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
constexpr SIZE kPageSize{340, 240};

#define NX_ACCESS_CONTROLS                                                                                  \
  {WC_BUTTON, kZeroBased, u"Use &zero based addressing", kCheckBox, {10, 10, 330, 28}},                   \
      {WC_BUTTON, kZeroBasedBits, u"Use &zero based bit addressing within registers", kCheckBox,           \
       {10, 34, 330, 52}},                                                                                  \
      {WC_BUTTON, kMaskWrites, u"Use &holding register bit mask writes", kCheckBox, {10, 58, 330, 76}},    \
      {WC_BUTTON, kFunction06, u"Use Modbus function &06 for single register writes", kCheckBox,           \
       {10, 82, 330, 100}},                                                                                 \
      {WC_BUTTON, kFunction05, u"Use Modbus function 0&5 for single coil writes", kCheckBox, {10, 106, 330, 124}}

#define NX_ENCODING_CONTROLS                                                                                \
  {WC_BUTTON, kModbusByteOrder, u"Use default Modbus &byte order", kCheckBox, {10, 130, 330, 148}},        \
      {WC_BUTTON, kFirstWordLow, u"First &word low in 32 bit data types", kCheckBox, {10, 154, 330, 172}}, \
      {WC_BUTTON, kFirstDwordLow, u"First &DWord low in 64 bit data types", kCheckBox, {10, 178, 330, 196}}, \
      {WC_BUTTON, kModiconBits, u"Use Modicon bit &ordering ( bit 0 is MSB )", kCheckBox, {10, 202, 330, 220}}

constexpr ControlTemplate kAccessControls[] = {NX_ACCESS_CONTROLS};
constexpr ControlTemplate kEncodingControls[] = {NX_ENCODING_CONTROLS};
constexpr ControlTemplate kSettingsControls[] = {NX_ACCESS_CONTROLS, NX_ENCODING_CONTROLS};

#undef NX_ACCESS_CONTROLS
#undef NX_ENCODING_CONTROLS

// Each edit comes just before its spin button, which takes it as its buddy.
constexpr ControlTemplate kBlockControls[] = {
    {WC_STATIC, 0xFFFF, u"Output coils:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kOutputCoilsEdit, u"", kNumberEdit, {160, 10, 230, 32}},
    {UPDOWN_CLASS, kOutputCoilsSpin, u"", kSpin, {230, 10, 246, 32}},
    {WC_STATIC, 0xFFFF, u"Input coils:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kInputCoilsEdit, u"", kNumberEdit, {160, 40, 230, 62}},
    {UPDOWN_CLASS, kInputCoilsSpin, u"", kSpin, {230, 40, 246, 62}},
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kInternalRegistersEdit, u"", kNumberEdit, {160, 70, 230, 92}},
    {UPDOWN_CLASS, kInternalRegistersSpin, u"", kSpin, {230, 70, 246, 92}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 102, 150, 120}},
    {WC_EDIT, kHoldingRegistersEdit, u"", kNumberEdit, {160, 100, 230, 122}},
    {UPDOWN_CLASS, kHoldingRegistersSpin, u"", kSpin, {230, 100, 246, 122}},
};

constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC, 0xFFFF, u"Variable import file:", 0, {10, 12, 300, 30}},
    {WC_EDIT, kImportFile, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {10, 34, 290, 56}},
    {WC_BUTTON, kImportBrowse, u"...", BS_PUSHBUTTON | WS_TABSTOP, {296, 34, 330, 56}},
    {WC_BUTTON, kIncludeDescriptions, u"Include &descriptions", kCheckBox, {10, 66, 330, 84}},
};

constexpr ControlTemplate kFramingControls[] = {
    {WC_BUTTON, kTcpFraming, u"Use Modbus &TCP framing", kCheckBox, {10, 10, 330, 28}},
    {WC_STATIC, 0xFFFF, u"Leading bytes:", 0, {10, 42, 150, 60}},
    {WC_EDIT, kLeadingBytes, u"", kNumberEdit, {160, 40, 200, 62}},
    {WC_STATIC, 0xFFFF, u"Trailing bytes:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kTrailingBytes, u"", kNumberEdit, {160, 70, 200, 92}},
};

constexpr ControlTemplate kErrorHandlingControls[] = {
    {WC_BUTTON, kDeactivateOnIllegalAddress, u"&Deactivate tags on illegal address exception", kCheckBox,
     {10, 10, 330, 28}},
    {WC_BUTTON, kRejectRepeated, u"&Reject repeated messages", kCheckBox, {10, 34, 330, 52}},
};

constexpr DialogTemplate kTemplates[] = {
    {kDataAccessWizard, u"New Device - Data Access Settings", kPageSize, kAccessControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kImportControls},
    {kImportProperty, u"Variable Import Settings", kPageSize, kImportControls},
    {kEncodingWizard, u"New Device - Data Encoding Settings", kPageSize, kEncodingControls},
    {kFramingWizard, u"New Device - Framing", kPageSize, kFramingControls},
    {kFramingProperty, u"Framing", kPageSize, kFramingControls},
    {kErrorHandlingWizard, u"New Device - Error Handling", kPageSize, kErrorHandlingControls},
    {kErrorHandlingProperty, u"Error Handling", kPageSize, kErrorHandlingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kPageStrings[] = {
    {kModiconCaption, u"Use Modicon bit &ordering ( bit %d is MSB )"},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace modbus_rtu::pages
