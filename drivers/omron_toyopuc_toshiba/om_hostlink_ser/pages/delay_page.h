// The Host Link driver's device page "Intercharacter Delay", in the device property sheet and
// the new-device wizard: the delay between the characters of a frame, 0-200 ms in steps of 10
// (a value between steps is stored as the step below it). While the driver processes the
// device's tags the page shows the stored value and refuses changes with message 2011.
#pragma once

#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::omron::hostlink::pages {

class CHostLinkDelayPage final : public CSettingsObjectPage<CHostLinkDeviceProps, DeviceSettings> {
 public:
  explicit CHostLinkDelayPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return prop_.IsInUse(); }
  void CopyFields(DeviceSettings& stored) const override { stored.interCharacterDelay = shown_.interCharacterDelay; }
};

// Page index 0: the delay page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::omron::hostlink::pages
