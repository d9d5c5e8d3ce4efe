// The dialog templates of the E5 driver's placeholder pages: no controls.
#include "drivers/kit/pages/page_controls.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/pages/placeholder_pages.h"

namespace nx::omron::e5ser::pages {
namespace {

using nx::kit::pages::kPageSize;
using nx::ui::DialogTemplate;

constexpr DialogTemplate kTemplates[] = {
    {kChannelWizard, u"New Channel - Omron E5", kPageSize, {}},
    {kChannelProperty, u"Omron E5", kPageSize, {}},
    {kDeviceWizard, u"New Device - Omron E5", kPageSize, {}},
    {kDeviceProperty, u"Omron E5", kPageSize, {}},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::omron::e5ser::pages
