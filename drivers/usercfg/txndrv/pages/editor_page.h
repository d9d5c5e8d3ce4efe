// The device page "Transaction Editor": starts the editor on the device's profile and holds
// the device password dialogs. With a password the editor starts only after Log In. A run the
// editor ended with a new profile marks the device's tags for generation, and the sheet's
// Cancel becomes Close: the new profile is in place already. While the device is in use (a
// client holds one of its tags) the editor does not start (4505) and password changes are
// refused (2011).
#pragma once

#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::txndrv::pages {

class CEditorPage final : public CDriverPropertyPage {
 public:
  explicit CEditorPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 private:
  void UpdateButtons();
  void OnAddPassword();
  void OnChangePassword();
  void OnLogIn();
  void OnLogOut();
  void OnLaunch();
  // Freezes the sheet's buttons (and Close) for the editor run, or releases them again.
  void FreezeSheet(bool frozen);
  void EnableButton(UINT id, bool enable);
  bool IsInUse() const { return m_prop.IsInUse(); }

  CTxnDeviceProp& m_prop;
  CString m_password;  // the working copy, stored on Apply
};

// For drv_AssignDevicePropSheet: index 0 makes this page, index 1 the wait-time page (which
// the entry then owns); false past them.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::txndrv::pages
