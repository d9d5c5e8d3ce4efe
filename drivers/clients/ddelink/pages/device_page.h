// The device page "DDE Server Communications" (the wizard's "New Device - DDE Server
// Communications"): how often the DDE servers are checked and how long a new advise loop
// waits before its value is requested. The values are checked against their ranges when the
// page is left; the wizard stores them then, the property sheet on OK. The runtime reads the
// settings again for every request, so a device in use may change them.
#pragma once

#include "drivers/clients/ddelink/settings.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/win/types.h"

namespace nx::ddelink::pages {

inline constexpr UINT kWizardPage = 5105;
inline constexpr UINT kSheetPage = 5205;
inline constexpr UINT kCheckIntervalEdit = 1001;
inline constexpr UINT kCheckIntervalSpin = 1002;
inline constexpr UINT kInitialDelayEdit = 1003;
inline constexpr UINT kInitialDelaySpin = 1004;

class CServerCommunicationsPage final : public CDriverSettingsPage {
 public:
  explicit CServerCommunicationsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  CDdeDeviceProp& m_prop;
  UINT m_checkInterval = 15;
  UINT m_initialDelay = 5;
};

// For drv_AssignDevicePropSheet: makes the entry's page (which the entry then owns); false
// when the entry asks for none.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ddelink::pages
