// The data access and data encoding settings. The property sheet shows both on one page
// (5106); the wizard shows them on two (5206 data access, 5207 data encoding). Data access
// adds the client privileges of a Mailbox device.
#pragma once

#include "drivers/modbus/common/pages/data_settings_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CDataSettingsPage : public modbus_pages::CDataSettingsPage<CEthernetDevicePage, DeviceSettings> {
 public:
  static CDriverPropertyPage* MakeAccess(CDriverPageEntry* entry);
  static CDriverPropertyPage* MakeEncoding(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  using Shared = modbus_pages::CDataSettingsPage<CEthernetDevicePage, DeviceSettings>;

  CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts);
};

}  // namespace nx::modbus_tcp::pages
