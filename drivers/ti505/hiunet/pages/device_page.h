// The TIWAY driver's device page "Addressing Options", in the device property sheet and the
// new-device wizard: the bit order of V, K, WX, WY and SS words. While the driver processes the
// device's tags the page shows the stored order and refuses changes with message 2011.
#pragma once

#include "drivers/ti505/hiunet/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::ti505::tiway_pages {

class CTiwayDevicePage final : public CSettingsObjectPage<CTiwayDeviceProp, TiwayDeviceSettings> {
 public:
  explicit CTiwayDevicePage(CDriverPageEntry* entry);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return prop_.IsInUse(); }
  void CopyFields(TiwayDeviceSettings& stored) const override { stored = shown_; }
};

// Page index 0: the addressing page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ti505::tiway_pages
