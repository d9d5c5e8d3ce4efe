// The local slave options: data bad until written, and the communications time-out in
// seconds (0 to 64800). Only a local slave device may change them.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CUnsolicitedPage : public CEthernetDevicePage {
 public:
  explicit CUnsolicitedPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
  void ApplyControlRules() override;
};

}  // namespace nx::modbus_tcp::pages
