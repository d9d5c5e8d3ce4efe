// The 505 serial driver's device page "Addressing Options", in the device property sheet and
// the new-device wizard: the bit order of V, K and STW words and the number of their first bit.
// While the driver processes the device's tags the page shows the stored values and refuses
// changes with message 2011.
#pragma once

#include "drivers/ti505/cpser/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::ti505::pages {

class C505SerialAddressingPage final : public CSettingsObjectPage<C505SerialDeviceProp, SerialDeviceSettings> {
 public:
  explicit C505SerialAddressingPage(CDriverPageEntry* entry);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return prop_.IsInUse(); }
  void CopyFields(SerialDeviceSettings& stored) const override { stored = shown_; }
};

// Page index 0: the addressing page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ti505::pages
