// The base of the driver's device pages: each edits some fields of the device's
// CWagoDeviceProp through a working copy of its settings, and walks the wizard in the
// driver's order.
#pragma once

#include "drivers/modbus/drv_wago_tcp/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::wago::pages {

class CWagoDevicePage : public CSettingsObjectPage<CWagoDeviceProp, WagoSettings> {
 public:
  CWagoDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  bool IsInUse() const override;
};

}  // namespace nx::wago::pages
