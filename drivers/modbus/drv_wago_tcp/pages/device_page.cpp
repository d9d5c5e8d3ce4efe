/*
 * Gives the device pages their wizard order and their in-use test. Next and Back step through the
 * same array, by 1 and -1, so a page is moved in the wizard by moving it there.
 */
#include "drivers/modbus/drv_wago_tcp/pages/device_page.h"

#include "common/contract/device.h"
#include "drivers/modbus/drv_wago_tcp/pages/page_ids.h"

namespace nx::wago::pages {
namespace {

constexpr UINT kWizardOrder[] = {kTcpIpWizard, kBlocksWizard, kSlotsWizard};

}  // namespace

CWagoDevicePage::CWagoDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId,
                                 DWORD helpContext)
    : CSettingsObjectPage(entry, wizardTemplateId, propertyTemplateId, helpContext) {}

LRESULT CWagoDevicePage::OnWizardNext() { return WizardStep(kWizardOrder, 1); }
LRESULT CWagoDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

// One reference is enough to count as in use; an entry without a device never does.
bool CWagoDevicePage::IsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

}  // namespace nx::wago::pages
