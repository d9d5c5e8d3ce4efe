// The framing settings: Modbus TCP framing over the Ethernet encapsulation port, and the
// number of extra bytes (0 to 8) the device sends before and after each frame.
#pragma once

#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

namespace nx::modbus_rtu::pages {

class CFramingPage : public CModbusDevicePage {
 public:
  explicit CFramingPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ModbusDeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  bool OnEncapsulationPort() const;
};

}  // namespace nx::modbus_rtu::pages
