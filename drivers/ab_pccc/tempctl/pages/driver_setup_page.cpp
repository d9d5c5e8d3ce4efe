/*
 * Registers a wizard template and a property sheet template, both with one line of text, and makes
 * the page that is shown with them.
 */
#include "drivers/ab_pccc/tempctl/pages/driver_setup_page.h"

#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"

namespace nx::tempctl::pages {
namespace {

using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kHelpContext = 2000;
constexpr WORD kLabel = 0xFFFF;
constexpr SIZE kPageSize{340, 240};

constexpr ControlTemplate kControls[] = {
    {WC_STATIC, kLabel, u"Description for this page goes here", 0, {10, 10, 330, 40}},
};

constexpr DialogTemplate kTemplates[] = {
    {kDriverSetupWizardPage, u"Driver Setup", kPageSize, kControls},
    {kDriverSetupSheetPage, u"Driver Setup", kPageSize, kControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CDriverSetupPage::CDriverSetupPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kDriverSetupWizardPage, kDriverSetupSheetPage, kHelpContext) {}

bool AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0) return false;
  // Nothing keeps the pointer here: the page gets the entry through its constructor. Only index 0
  // is served, so asking for a second page ends with false.
  new CDriverSetupPage(entry);
  return true;
}

}  // namespace nx::tempctl::pages
