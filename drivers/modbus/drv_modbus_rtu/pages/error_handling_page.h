// The error handling settings: deactivating tags on an illegal address exception, and
// rejecting repeated messages (not for the Omni model).
#pragma once

#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

namespace nx::modbus_rtu::pages {

class CErrorHandlingPage : public CModbusDevicePage {
 public:
  explicit CErrorHandlingPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ModbusDeviceSettings& stored) const override;
  void ApplyControlRules() override;
};

}  // namespace nx::modbus_rtu::pages
