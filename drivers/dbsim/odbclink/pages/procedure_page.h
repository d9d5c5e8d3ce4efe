// The stored procedure of a stored-procedure device, with its clear-inputs and reinitialize
// choices: the wizard's page (whose clear-inputs choice is remembered for the next new
// device) and the property sheet's (which also generates the tags again on "Update Tags").
#pragma once

#include "drivers/dbsim/odbclink/pages/device_page.h"

namespace nx::odbclink::pages {

class CProcedurePage final : public COdbcDevicePage {
 public:
  explicit CProcedurePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;
  bool CanGoForward() override { return !m_procedure.IsEmpty(); }
  LRESULT PreviousPage() const override;

 private:
  void UpdateTags();

  CString m_procedure;
  bool m_clearInputs = false;
  bool m_reinitialize = true;
  bool m_hasProcedures = false;
};

}  // namespace nx::odbclink::pages
