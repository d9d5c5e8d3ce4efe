// The channel pages of the ODBC client driver: the wizard's data source page (data source,
// user name, password) and login time-out page, and the property page with all four. Each
// edits a copy of the channel's settings; a page of a channel in use changes nothing.
#pragma once

#include <array>

#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/pages/channel_page_ids.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common::pages {

class CChannelLoginPage final : public CDriverSettingsPage {
 public:
  // Page index 0 is the data source page (wizard) or the property page, index 1 the
  // wizard's time-out page.
  CChannelLoginPage(CDriverPageEntry* entry, bool timeoutPage);
  // The same pages under another driver's dialogs.
  CChannelLoginPage(CDriverPageEntry* entry, bool timeoutPage, const ChannelPageIds& ids);

  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override;
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  std::array<UINT, 2> WizardOrder() const;
  // Lists the data sources again, keeping the chosen one (or the first).
  void FillSourceList();
  void ConfigureDataSources();

  const ChannelPageIds m_ids;
  COdbcChannelProp& m_prop;
  const bool m_showsSource;
  const bool m_showsTimeout;
  CString m_dataSource;
  CString m_userName;
  CString m_password;
  UINT m_timeout = COdbcChannelProp::kDefaultLoginTimeout;
};

// For drv_AssignChannelPropSheet: makes the entry's page (which the entry then owns).
void AssignChannelPage(CDriverPageEntry* entry);
void AssignChannelPage(CDriverPageEntry* entry, const ChannelPageIds& ids);

}  // namespace nx::odbc_common::pages
