// The Ethernet driver's page templates.
#include "drivers/plc_protocols/common/virel/pages/page_controls.h"
#include "drivers/plc_protocols/drv_virel_tcp/page_ids.h"

namespace nx::virel_tcp::pages {
namespace {

using kit::pages::kPageSize;
using nx::ui::DialogTemplate;
namespace common = virel::pages;

constexpr DialogTemplate kTemplates[] = {
    {kEthernet.wizard, u"New Device - Ethernet", kPageSize, common::kEthernetWizardControls},
    {kEthernet.property, u"Ethernet", kPageSize, common::kEthernetControls},
    {kBlockSizes.wizard, u"New Device - Block Sizes", kPageSize, common::kBlockSizesControls},
    {kBlockSizes.property, u"Block Sizes", kPageSize, common::kBlockSizesControls},
    {kDataEncoding.wizard, u"New Device - Data Encoding", kPageSize, common::kDataEncodingControls},
    {kDataEncoding.property, u"Data Encoding", kPageSize, common::kDataEncodingControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::virel_tcp::pages
