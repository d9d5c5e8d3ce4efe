// What the EGD device pages share: the device's configuration, whether the driver is
// processing the device's tags, the wizard's steps, and report lists filled on demand.
//
// Each page edits working copies of lists of the configuration, made when the page is made
// (and again when a wizard page is shown); the sheet's Apply or OK and leaving a wizard page
// hand them back. While the device is in use the page's controls are disabled and an Apply of
// a change shows message 2011, leaving the configuration as it was.
#pragma once

#include <functional>
#include <span>

#include "drivers/ge/drv_ge_egd/device_prop.h"
#include "drivers/ge/drv_ge_egd/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"

namespace nx::ge::egd::pages {

class CEgdDevicePage : public CDriverSettingsPage {
 public:
  CEgdDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);

  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }
  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }

 protected:
  // A cell's text, by row and column.
  using CellText = std::function<CString(std::size_t row, int column)>;

  bool IsInUse() const override;

  // Report list `list` given full-row selection and the columns of the texts `titles`; the
  // first column takes `firstShare` of the width, the others share the rest.
  void SetUpList(UINT list, std::span<const UINT> titles, double firstShare);
  // The list's cells from `cell` as it shows its `rows` rows.
  void HandleCells(UINT list, std::function<std::size_t()> rows, CellText cell);
  // The selected row, or -1.
  int Selected(UINT list);
  // The list shows `rows` rows again, `select` selected (-1: none).
  void ShowRows(UINT list, std::size_t rows, int select);

  CEgdDeviceProp& prop_;
};

// A number as the lists show it.
CString NumberText(long long value);

// Makes the device page of the entry's index: 0 Name Resolution, 1 Exchange Configuration;
// 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ge::egd::pages
