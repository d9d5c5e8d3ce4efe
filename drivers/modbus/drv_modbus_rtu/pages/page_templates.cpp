// The dialog templates of the driver's device pages, and the texts only the pages use.
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/resources/string_table.h"

namespace modbus_rtu::pages {
namespace {

using nx::modbus_pages::kCheckBox;
using nx::modbus_pages::kNumberEdit;
using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr auto kAccessControls = nx::modbus_pages::DataAccessControls(kDataSettingsIds);
constexpr auto kEncodingControls = nx::modbus_pages::DataEncodingControls(kDataSettingsIds, 130);
constexpr auto kSettingsControls = nx::modbus_pages::Join(kAccessControls, kEncodingControls);

constexpr std::array<ControlTemplate, 4> kBlockLabels = {{
    {WC_STATIC, 0xFFFF, u"Output coils:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"Input coils:", 0, {10, 42, 150, 60}},
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 72, 150, 90}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 102, 150, 120}},
}};
constexpr auto kBlockControls =
    nx::modbus_pages::Join(kBlockLabels, nx::modbus_pages::BlockSizeControls(kBlockSizeIds));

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
    {WC_BUTTON,
     kDeactivateOnIllegalAddress,
     u"&Deactivate tags on illegal address exception",
     kCheckBox,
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
