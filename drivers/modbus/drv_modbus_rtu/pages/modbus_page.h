// The base of the driver's device pages: each edits some fields of the device's
// CModbusDeviceProp through a working copy of its settings, and walks the wizard in the
// driver's own order (WizardOrder), leaving the driver's pages through the server's
// neighbouring pages named by the page entry.
#pragma once

#include <span>

#include "drivers/modbus/drv_modbus_rtu/models.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::modbus_rtu::pages {

// The wizard's pages in the order the user walks them.
std::span<const UINT> WizardOrder();

class CModbusDevicePage : public CSettingsObjectPage<CModbusDeviceProp, ModbusDeviceSettings> {
 public:
  CModbusDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }

  Model DeviceModel() const { return m_model; }

 private:
  Model m_model;
};

}  // namespace nx::modbus_rtu::pages
