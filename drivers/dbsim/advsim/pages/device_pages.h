// The device pages of the advanced simulator: the table a device plays back (the wizard's
// first page, or the property page while no tag of the device is served) and its timing
// (record selection interval and move to first). Choosing a table asks the channel to
// generate the device's tags at its next tick.
#pragma once

#include <vector>

#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"

namespace nx::odbc_common {
class COdbcChannelProp;
}

namespace nx::advsim::pages {

class CTablePage final : public CDriverSettingsPage {
 public:
  explicit CTablePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // In the wizard the choice is stored by Next only: going back asks for no tags.
  BOOL OnKillActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  // Lists the data source's tables; a failure is shown in a message box.
  void FillTableList();
  bool ListIsEmpty();
  // Selects the first entry that begins with the table's name (letter case ignored), or
  // else the first entry; false when nothing began with the name.
  bool SelectTable(const CString& table);

  CSimDeviceProp& m_prop;
  nx::odbc_common::COdbcChannelProp* m_channelProp;
  CString m_table;
  CString m_tabTitle;
  bool m_markModifiedWhenShown = false;
};

class CTimingPage final : public CDriverSettingsPage {
 public:
  explicit CTimingPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The worker takes new timing values at its next look: a running device may change them.
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  CSimDeviceProp& m_prop;
  CNumericEdit m_intervalEdit;
  UINT m_interval = CSimDeviceProp::kDefaultInterval;
  BOOL m_moveToFirst = TRUE;
};

// For drv_AssignDevicePropSheet: makes the entry's page (which the entry then owns); false
// when the entry asks for none.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::advsim::pages
