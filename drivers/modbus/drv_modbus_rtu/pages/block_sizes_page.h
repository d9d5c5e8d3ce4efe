// The read block sizes: coils 8 to 2000, registers 1 to 125, each an edit with a spin
// button that steps by 8. The dialog refuses values outside the ranges.
#pragma once

#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

namespace modbus_rtu::pages {

class CBlockSizesPage : public CModbusDevicePage {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ModbusDeviceSettings& stored) const override;
};

}  // namespace modbus_rtu::pages
