// The base of a driver's device pages: a working copy of the device's settings (`Prop`, a
// settings object holding `Settings`), the wizard in the driver's page order `kWizardOrder`.
// `editsInUse`: the page's values may change while the device is in use (a port, a float
// format, import settings), so its controls stay enabled then.
#pragma once

#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::kit::pages {

template <class Prop, class Settings, const auto& kWizardOrder>
class CDevicePageBase : public CSettingsObjectPage<Prop, Settings> {
 public:
  CDevicePageBase(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help,
                  bool editsInUse = false)
      : CSettingsObjectPage<Prop, Settings>(entry, wizardTemplate, propertyTemplate, help), m_editsInUse(editsInUse) {}

  LRESULT OnWizardNext() override { return this->WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return this->WizardStep(kWizardOrder, -1); }

 protected:
  bool IsInUse() const override { return !m_editsInUse && this->prop_.IsInUse(); }

 private:
  const bool m_editsInUse;
};

}  // namespace nx::kit::pages
