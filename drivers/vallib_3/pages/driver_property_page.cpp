#include "drivers/vallib_3/pages/driver_property_page.h"

#include "drivers/vallib_3/services.h"
#include "platform/ui/help.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/window_messages.h"

namespace {

// A template ID taken while the driver module is the resource module. Made as a temporary
// in the base's initializer, it keeps the driver's module current until the base has been
// constructed (and so has picked its template from the driver), then switches back.
struct DriverTemplate {
  explicit DriverTemplate(UINT templateId) : id(templateId) {}
  nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  UINT id;
};

}  // namespace

CDriverPropertyPage::CDriverPropertyPage(CDriverPageEntry* owner, UINT wizardTemplateId, UINT normalTemplateId,
                                         DWORD helpContext)
    : CPropertyPage(DriverTemplate(owner->wizard ? wizardTemplateId : normalTemplateId).id),
      m_owner(owner),
      m_helpContext(helpContext) {
  m_owner->page = this;
  m_psp.dwFlags |= PSP_HASHELP;
  HandleCommand(IDHELP, [this] { OnHelp(); });
}

BOOL CDriverPropertyPage::OnInitDialog() {
  m_initialized = true;
  return CPropertyPage::OnInitDialog();
}

void CDriverPropertyPage::SetModifiedFlag(BOOL modified) {
  if ((modified != FALSE) == (m_modified != FALSE)) return;
  m_modified = modified;
  SetModified(modified);
}

void CDriverPropertyPage::OnControlChanged() {
  if (m_initialized) SetModifiedFlag(TRUE);
}

void CDriverPropertyPage::OnHelp() { FwShowHelp(HELP_CONTEXT, m_helpContext); }
