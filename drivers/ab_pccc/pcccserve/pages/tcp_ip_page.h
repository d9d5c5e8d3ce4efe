// The device page "TCP/IP" (the wizard's "New Device - TCP/IP"): the port the server listens
// on. A changed port restarts the server at the channel's next check, so it may change while
// the device is in use. The wizard stores it when the page is left, the sheet on OK or Apply.
#pragma once

#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/win/types.h"

namespace nx::pcccserve::pages {

inline constexpr UINT kWizardPage = 5201;
inline constexpr UINT kSheetPage = 5101;
inline constexpr UINT kPortEdit = 1001;

class CTcpIpPage final : public CSettingsObjectPage<CUnsolDeviceProp, ServeDeviceSettings> {
 public:
  explicit CTcpIpPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ServeDeviceSettings& stored) const override { stored.port = shown_.port; }
  bool IsInUse() const override { return false; }
};

// For drv_AssignDevicePropSheet: makes the entry's page (which the entry then owns); false
// when the entry asks for none.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::pcccserve::pages
