// The dialog templates of the driver's own device pages (the shared ones: serial_page_templates.h).
#include "drivers/modbus/common/pages/page_controls.h"
#include "drivers/modbus/common/pages/serial_page_templates.h"
#include "drivers/modbus/drv_modbus_ascii/pages/page_ids.h"

namespace nx::modbus_ascii::pages {
namespace {

using nx::modbus_pages::kCheckBox;
using nx::modbus_pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

// The ranges beside the rows they bound: the two coil rows, the two register rows.
constexpr std::array<ControlTemplate, 2> kBlockRanges = {{
    {WC_STATIC, 0xFFFF, u"Coils (8-2000 in multiples of 8)", 0, {252, 12, 338, 58}},
    {WC_STATIC, 0xFFFF, u"Registers (1-120)", 0, {252, 72, 338, 118}},
}};
constexpr std::array<ControlTemplate, 1> kBlockStringsBox = {{
    {WC_BUTTON, kBlockStrings, u"&Perform block read on strings", kCheckBox, {10, 132, 330, 150}},
}};
constexpr auto kBlockControls =
    nx::modbus_pages::Join(nx::modbus_pages::kBlockSizeLabels, kBlockRanges,
                           nx::modbus_pages::BlockSizeControls(kBlockSizeIds), kBlockStringsBox);

constexpr DialogTemplate kTemplates[] = {
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::modbus_ascii::pages
