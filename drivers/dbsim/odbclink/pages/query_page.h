// The query of a query device: the wizard's page and the property sheet's (which also
// generates the tags again on "Update Tags"). A query that was edited is checked (its first
// word, then one run on the data source) before it is stored; Validate checks it at once.
#pragma once

#include "drivers/dbsim/odbclink/pages/device_page.h"

namespace nx::odbclink::pages {

class CQueryPage final : public COdbcDevicePage {
 public:
  explicit CQueryPage(CDriverPageEntry* entry);

  BOOL OnSetActive() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  bool CanGoForward() override { return CheckWhenNeeded(); }
  void OnGoingBack() override { m_needsValidation = false; }
  LRESULT NextPage() const override;
  LRESULT PreviousPage() const override;

 private:
  // Runs the check when the text changed since the last one passed; a failure is shown.
  bool CheckWhenNeeded();
  void OnQueryEdited();
  void UpdateTags();

  CString m_query;
  bool m_writeAccess = false;
  bool m_needsValidation = false;
};

}  // namespace nx::odbclink::pages
