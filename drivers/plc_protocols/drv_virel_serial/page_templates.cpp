// The serial driver's page templates.
#include "drivers/plc_protocols/common/virel/pages/page_controls.h"
#include "drivers/plc_protocols/drv_virel_serial/page_ids.h"

namespace nx::virel_serial::pages {
namespace {

using kit::pages::kPageSize;
using nx::ui::DialogTemplate;
namespace common = virel::pages;

// Pairs each page ID with its title, size and control list, one entry for the wizard form and one
// for the property form. The two device pages use the same control list in both forms, so a change
// to such a list shows in both; the protocol page has a separate list for each.
constexpr DialogTemplate kTemplates[] = {
    {kProtocol.wizard, u"New Channel - Protocol Selection", kPageSize, common::kProtocolWizardControls},
    {kProtocol.property, u"Driver Setup", kPageSize, common::kProtocolControls},
    {kBlockSizes.wizard, u"New Device - Block Sizes", kPageSize, common::kBlockSizesControls},
    {kBlockSizes.property, u"Block Sizes", kPageSize, common::kBlockSizesControls},
    {kDataEncoding.wizard, u"New Device - Data Encoding", kPageSize, common::kDataEncodingImportControls},
    {kDataEncoding.property, u"Data Encoding", kPageSize, common::kDataEncodingImportControls},
};
// Registers through its constructor, during the module's static initialization; the constexpr
// table is already complete by then, whatever the order of other initializers.
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace
}  // namespace nx::virel_serial::pages
