// The dialog templates of the Ethernet module driver's device pages, built into the module.
#include "drivers/adkoyo/common/pages/tag_import_templates.h"
#include "drivers/adkoyo/ecom/pages/page_ids.h"

namespace nx::ecom::pages {
namespace {

using adkoyo::pages::kEditStyle;
using adkoyo::pages::kLabel;
using adkoyo::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr ControlTemplate kCommControls[] = {
    {WC_STATIC, kLabel, u"Port Number:", 0, {10, 12, 110, 30}},
    {WC_EDIT, kPortEdit, u"", kEditStyle, {114, 10, 190, 32}},
};
constexpr DialogTemplate kCommTemplates[] = {
    {kCommWizard, u"New Device - Communications Parameters", kPageSize, kCommControls},
    {kCommSheet, u"Communications Parameters", kPageSize, kCommControls},
};

const nx::ui::DialogTemplateRegistrar kCommTemplateTable{kCommTemplates};
const nx::ui::DialogTemplateRegistrar kImportTemplateTable{adkoyo::pages::TagImportTemplates<kImportPage>::kTemplates};

}  // namespace
}  // namespace nx::ecom::pages
