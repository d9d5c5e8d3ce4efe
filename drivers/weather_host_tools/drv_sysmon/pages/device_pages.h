// The system monitor's device pages, in the new-device wizard and the device properties:
// Import, whose button opens the counter browse dialog and keeps its picks for tag
// generation, and Settings, the QuerySize (1 to 100).
#pragma once

#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/ui/numeric_edit.h"

class CDriverPageEntry;

namespace nx::sysmon {
class CSysMonDeviceProp;
}

namespace nx::sysmon::pages {

// Makes the entry's page (index 0 Import, 1 Settings); false for any other index.
bool AssignDevicePage(CDriverPageEntry* entry);

class CImportPage final : public CDriverPropertyPage {
 public:
  explicit CImportPage(CDriverPageEntry* entry);

  BOOL OnSetActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

  // Connects to the computer, runs the browse dialog and keeps its picks on OK.
  void OnSelectItems();

 private:
  CSysMonDeviceProp& m_prop;
};

class CQuerySizePage final : public CDriverSettingsPage {
 public:
  explicit CQuerySizePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  CSysMonDeviceProp& m_prop;
  CNumericEdit m_edit{CNumericEdit::kUnsigned};
  UINT m_querySize = 50;
};

}  // namespace nx::sysmon::pages
