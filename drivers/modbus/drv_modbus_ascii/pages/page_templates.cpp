// The dialog templates of the driver's device pages, and the texts only the pages use.
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/drv_modbus_ascii/pages/page_ids.h"
#include "platform/resources/string_table.h"

namespace modbus_ascii::pages {
namespace {

using nx::modbus_pages::kCheckBox;
using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr auto kAccessControls = nx::modbus_pages::DataAccessControls(kDataSettingsIds);
constexpr auto kEncodingControls = nx::modbus_pages::DataEncodingControls(kDataSettingsIds, 130);
constexpr auto kSettingsControls = nx::modbus_pages::Join(kAccessControls, kEncodingControls);

constexpr std::array<ControlTemplate, 6> kBlockLabels = {{
    {WC_STATIC, 0xFFFF, u"Coils (8-2000 in multiples of 8)", 0, {10, 2, 330, 12}},
    {WC_STATIC, 0xFFFF, u"Output coils:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"Input coils:", 0, {10, 42, 150, 60}},
    {WC_STATIC, 0xFFFF, u"Registers (1-120)", 0, {10, 62, 330, 70}},
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 72, 150, 90}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 102, 150, 120}},
}};
constexpr std::array<ControlTemplate, 1> kBlockStringsBox = {{
    {WC_BUTTON, kBlockStrings, u"&Perform block read on strings", kCheckBox, {10, 132, 330, 150}},
}};
constexpr auto kBlockControls =
    nx::modbus_pages::Join(kBlockLabels, nx::modbus_pages::BlockSizeControls(kBlockSizeIds), kBlockStringsBox);

constexpr ControlTemplate kImportControls[] = {
    {WC_STATIC, 0xFFFF, u"Variable import file:", 0, {10, 12, 300, 30}},
    {WC_EDIT, kImportFile, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {10, 34, 290, 56}},
    {WC_BUTTON, kImportBrowse, u"...", BS_PUSHBUTTON | WS_TABSTOP, {296, 34, 330, 56}},
    {WC_BUTTON, kIncludeDescriptions, u"Include &descriptions", kCheckBox, {10, 66, 330, 84}},
};

constexpr DialogTemplate kTemplates[] = {
    {kDataAccessWizard, u"New Device - Data Access Settings", kPageSize, kAccessControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
    {kImportWizard, u"New Device - Variable Import Settings", kPageSize, kImportControls},
    {kImportProperty, u"Variable Import Settings", kPageSize, kImportControls},
    {kEncodingWizard, u"New Device - Data Encoding Settings", kPageSize, kEncodingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kPageStrings[] = {
    {kModiconCaption, u"Use Modicon bit &ordering ( bit %d is MSB )"},
    {kImportFilter, u"Concept Variable Export File (*.txt)|*.txt|All Files (*.*)|*.*|"},
    {kImportTitle, u"Import Tags from File"},
};
const nx::resources::StringTableRegistrar kPageStringTable{kPageStrings};

}  // namespace
}  // namespace modbus_ascii::pages
