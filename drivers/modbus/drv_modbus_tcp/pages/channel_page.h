// The channel's Ethernet page: one socket shared by every device or up to ten per device,
// and the port and protocol of the driver's own Modbus server. OK stores them while the
// driver is not processing the channel's tags; a new port or protocol restarts the server.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/channel_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::modbus_tcp::pages {

class CChannelPage : public CDriverSettingsPage {
 public:
  explicit CChannelPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  // The driver's only channel page: Back and Next lead to the server's pages around it.
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  // The socket count is chosen only with sockets per device.
  void EnableSocketCount(bool perDevice);

  CModbusEthernetChannelProp& m_prop;
  int m_socketChoice = 0;  // 0 one shared socket, 1 sockets per device
  int m_maxSockets = 1;
  UINT m_globalPort = 0;
  int m_globalProtocol = 0;  // index in the protocol list
};

}  // namespace nx::modbus_tcp::pages
