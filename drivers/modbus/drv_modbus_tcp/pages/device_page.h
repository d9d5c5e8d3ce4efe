// The base of the driver's device pages: each edits some fields of the device's
// CModbusEthernetDeviceProp through a working copy of its settings, and walks the wizard in
// the driver's order, which passes the Unsolicited page only for a local slave device.
#pragma once

#include <vector>

#include "drivers/modbus/drv_modbus_tcp/device_prop.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::modbus_tcp::pages {

// The wizard's pages in the order the user walks them.
std::vector<UINT> WizardOrder(bool localSlave);

class CEthernetDevicePage : public CSettingsObjectPage<CModbusEthernetDeviceProp, DeviceSettings> {
 public:
  CEthernetDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardNext() override { return WizardStep(WizardOrder(IsLocalSlave()), 1); }
  LRESULT OnWizardBack() override { return WizardStep(WizardOrder(IsLocalSlave()), -1); }

 protected:
  bool IsInUse() const override;

  Model DeviceModel() const;
  // Whether the device, by its model and ID now, is served from the driver's memory map.
  bool IsLocalSlave() const;
};

}  // namespace nx::modbus_tcp::pages
