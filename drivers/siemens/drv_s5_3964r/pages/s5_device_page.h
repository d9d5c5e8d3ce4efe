// What the 3964R driver's two device pages share: the device's settings object they edit, and
// their steps through the wizard (Protocol Options, then String Options), Next only with the
// page's values taken.
#pragma once

#include "drivers/siemens/drv_s5_3964r/device_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::s5_3964r::pages {

class CS5DevicePage : public CDriverSettingsPage {
 public:
  CS5DevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD helpContext);

  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  // The settings change nothing the driver holds: they are taken at the next request.
  bool IsInUse() const override { return false; }

  C3964DeviceProp& m_prop;
};

}  // namespace nx::s5_3964r::pages
