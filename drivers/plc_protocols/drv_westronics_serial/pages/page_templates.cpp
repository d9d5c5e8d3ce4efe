// The dialog templates of the serial driver's device pages.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/common/westronics/pages/device_pages.h"
#include "drivers/plc_protocols/drv_westronics_serial/pages/page_ids.h"

namespace nx::westronics_serial::pages {
namespace {

using kit::pages::kPageSize;
using nx::ui::DialogTemplate;

// One list serves both forms of the page, so the control IDs match whichever form is opened. Each
// pair is an edit and its spin, in the order in which CBlockSizesPage lists them.
constexpr auto kBlockControls =
    westronics::pages::BlockSizePageControls({{{kOutputCoilsEdit, kOutputCoilsSpin},
                                               {kInputCoilsEdit, kInputCoilsSpin},
                                               {kInternalRegistersEdit, kInternalRegistersSpin},
                                               {kHoldingRegistersEdit, kHoldingRegistersSpin}}});
constexpr auto kSettingsControls = westronics::pages::FloatFormatControls();

// Every page needs two rows, property and wizard, which differ only in template ID and title.
constexpr DialogTemplate kTemplates[] = {
    {kBlockSizesProperty, u"Block Sizes", kPageSize, kBlockControls},
    {kBlockSizesWizard, u"New Device - Block Sizes", kPageSize, kBlockControls},
    {kSettingsProperty, u"Settings", kPageSize, kSettingsControls},
    {kSettingsWizard, u"New Device - Settings", kPageSize, kSettingsControls},
};
// No code refers to this object; constructing it hands over the table. kTemplates has static
// storage, so it outlives any use of it.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::westronics_serial::pages
