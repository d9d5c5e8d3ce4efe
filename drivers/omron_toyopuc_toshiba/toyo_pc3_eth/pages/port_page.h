// The Toyopuc Ethernet driver's device page: the TCP port of the device's link module, 1025 to
// 65534 (the standard range message refuses any other), five digits at most. The wizard stores
// it when the page is left, the property sheet on OK or Apply; a port that changed marks the
// settings modified.
#pragma once

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::toyopuc::eth::pages {

class CPortPage final : public CSettingsObjectPage<CToyopucDeviceProp, DeviceSettings> {
 public:
  explicit CPortPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return false; }
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override { stored.port = shown_.port; }
};

// Makes the device page of the entry's index 0 (it stores itself in the entry): 1 when made, 0
// for any other index.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::toyopuc::eth::pages
