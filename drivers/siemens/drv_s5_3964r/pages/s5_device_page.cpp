/*
 * Binds a page to its device's settings object and moves it through the wizard order, forward only
 * after its values are accepted.
 */
#include "drivers/siemens/drv_s5_3964r/pages/s5_device_page.h"

#include "drivers/siemens/drv_s5_3964r/pages/page_ids.h"

namespace nx::s5_3964r::pages {

// The cast is unchecked: AssignDevicePage tests the object's type before it creates a page.
CS5DevicePage::CS5DevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD helpContext)
    : CDriverSettingsPage(entry, wizardTemplate, sheetTemplate, helpContext),
      m_prop(*static_cast<C3964DeviceProp*>(entry->customProp)) {}

LRESULT CS5DevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CS5DevicePage::OnWizardNext() {
  // The -1 keeps the wizard on this page when a value is refused; Back takes no values.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

}  // namespace nx::s5_3964r::pages
