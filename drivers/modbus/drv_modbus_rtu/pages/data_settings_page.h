// The data access and data encoding settings. The property sheet shows both on one page
// (5101); the wizard shows them on two (5100 data access, 5106 data encoding).
#pragma once

#include "drivers/modbus/common/pages/data_settings_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

namespace nx::modbus_rtu::pages {

class CDataSettingsPage : public nx::modbus_pages::CDataSettingsPage<CModbusDevicePage, ModbusDeviceSettings> {
 public:
  // The wizard's data access page, the wizard's data encoding page, or the property page.
  static CDriverPropertyPage* MakeAccess(CDriverPageEntry* entry);
  static CDriverPropertyPage* MakeEncoding(CDriverPageEntry* entry);

 protected:
  void ApplyControlRules() override;

 private:
  using Shared = nx::modbus_pages::CDataSettingsPage<CModbusDevicePage, ModbusDeviceSettings>;

  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts);
};

}  // namespace nx::modbus_rtu::pages
