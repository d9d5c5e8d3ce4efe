// The query interval of table and query devices (the wizard's last page, the property
// sheet's "Timing"; a stored-procedure device has none), and the trigger column of a query
// device ("Miscellaneous").
#pragma once

#include "drivers/dbsim/odbclink/pages/device_page.h"
#include "platform/ui/numeric_edit.h"

namespace nx::odbclink::pages {

class CTimingPage final : public COdbcDevicePage {
 public:
  explicit CTimingPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  LRESULT PreviousPage() const override;

 private:
  CNumericEdit m_intervalEdit;
  UINT m_interval = 0;
};

class CTriggerPage final : public COdbcDevicePage {
 public:
  explicit CTriggerPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  CString m_trigger;
};

}  // namespace nx::odbclink::pages
