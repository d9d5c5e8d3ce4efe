// The device's TCP port.
#pragma once

#include "drivers/modbus/drv_wago_tcp/pages/device_page.h"

namespace nx::wago::pages {

class CTcpIpPage : public CWagoDevicePage {
 public:
  explicit CTcpIpPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(WagoSettings& stored) const override;
};

}  // namespace nx::wago::pages
