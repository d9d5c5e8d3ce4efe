// The dialog templates of the DirectLOGIC serial drivers' tag import page, built into each
// driver module.
#include "drivers/adkoyo/common/pages/tag_import_templates.h"

namespace nx::adkoyo::pages {
namespace {

const nx::ui::DialogTemplateRegistrar kTemplateTable{TagImportTemplates<kSerialImportPage>::kTemplates};

}  // namespace
}  // namespace nx::adkoyo::pages
