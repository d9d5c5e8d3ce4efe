// COdbcDevicePage: the base of the ODBC client driver's device pages. It reaches the device's
// settings and its channel's login, tells whether the device is in use, asks for the
// device's tag generation (counted once at the channel) and takes that back, and shows the
// texts of the schema questions in message boxes.
//
// In the new-device wizard each page names where Next and Back go; Next checks and stores
// the page's values (as OK does on a property page), Back stores nothing, and Cancel takes
// back a generation request of the device that will not be made.
#pragma once

#include <vector>

#include "common/odbc/connect_string.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/mfc/cstring.h"

namespace nx::odbclink::pages {

// A message box with a text the schema questions gave.
void ShowSchemaText(const CString& text);

class COdbcDevicePage : public CDriverSettingsPage {
 public:
  COdbcDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT sheetTemplateId, DWORD wizardHelp,
                  DWORD sheetHelp);

  BOOL OnKillActive() override;
  void OnReset() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  bool IsInUse() const override;

  // The templates Next and Back go to; past the driver's pages, the server's.
  virtual LRESULT NextPage() const { return static_cast<LRESULT>(Entry().nextTemplate); }
  virtual LRESULT PreviousPage() const { return static_cast<LRESULT>(Entry().previousTemplate); }
  // A check of the page's values before Next stores them; false keeps the page.
  virtual bool CanGoForward() { return true; }
  virtual void OnGoingBack() {}

  nx::odbc_common::COdbcDeviceProp& Prop() const { return m_prop; }
  int Method() const { return m_prop.GetAccessMethod(); }
  nx::odbc::Login Login() const;
  bool IsMySql() const;

  // Sets the device's generation-pending flag; the channel counts it when it was not set.
  void RequestGeneration();
  // Clears a pending request and takes it from the channel's count; false when none was.
  bool WithdrawGeneration();

  // Shows message 2011 when the device is in use; true then.
  bool RefuseWhileInUse() const;
  // Data exchange of a drop-down list's choice: loading selects the entry equal to `value`,
  // else the first (and `value` becomes it); saving takes the selected entry (empty: none).
  void ExchangeChoice(CDataExchange* dx, UINT id, CString& value);
  // A schema question of the data source (nx::odbc_common::ListTables, ...).
  using SchemaQuestion = bool (*)(const nx::odbc::Login&, std::vector<CString>&, CString&);
  // Fills the drop-down list with the names the question gives; a failure leaves it empty
  // and shows its text. True when the list holds a name.
  bool FillList(UINT id, SchemaQuestion question);
  void SetWizardButtons(DWORD buttons);

 private:
  nx::odbc_common::COdbcDeviceProp& m_prop;
};

}  // namespace nx::odbclink::pages
