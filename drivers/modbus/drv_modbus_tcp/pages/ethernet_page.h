// The device's port and protocol; the protocol is chosen only for the "Modbus" model (the
// others speak TCP/IP).
#pragma once

#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CEthernetPage : public CEthernetDevicePage {
 public:
  explicit CEthernetPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
  void ApplyControlRules() override;
};

// Fills a protocol list with "TCP/IP" (index 0) and "UDP" (index 1).
void FillProtocolList(CWnd& page, UINT listId);

}  // namespace nx::modbus_tcp::pages
