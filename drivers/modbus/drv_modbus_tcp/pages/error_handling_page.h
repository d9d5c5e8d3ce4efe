// The error handling setting: deactivating tags on an illegal address exception.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CErrorHandlingPage : public CEthernetDevicePage {
 public:
  explicit CErrorHandlingPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
};

}  // namespace nx::modbus_tcp::pages
