// The read block sizes: coils 8 to 2000, registers 1 to 120, each an edit with a spin
// button; block reads of strings for the "Modbus" model only.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CBlockSizesPage : public CEthernetDevicePage {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
  void ApplyControlRules() override;
};

}  // namespace nx::modbus_tcp::pages
