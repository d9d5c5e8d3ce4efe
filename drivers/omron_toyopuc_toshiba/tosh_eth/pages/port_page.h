// The Toshiba Ethernet driver's device page: the UDP port of the controller, 0 to 65535 (the
// standard range message refuses any other), five digits at most. The wizard stores it when the
// page is left, the property sheet on OK or Apply; while the driver is processing the device's
// tags the port is shown disabled and a change is refused (message 2011).
#pragma once

#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::toshiba::eth::pages {

class CPortPage final : public CSettingsObjectPage<CToshibaDeviceProps, DeviceSettings> {
 public:
  explicit CPortPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override { stored.port = shown_.port; }
};

// Makes the device page of the entry's index 0 (it stores itself in the entry): 1 when made, 0
// for any other index.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::toshiba::eth::pages
