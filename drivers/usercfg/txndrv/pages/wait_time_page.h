// The device page "Unsolicited Message Wait Time": how long (1000 to 60000 ms) a device of an
// unsolicited channel may go without a frame before its on-time system tag turns false.
// Editable only when the channel is in unsolicited mode; the sheet refuses changes while the
// device is in use (2011).
#pragma once

#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/win/types.h"

namespace nx::txndrv::pages {

class CWaitTimePage final : public CDriverSettingsPage {
 public:
  explicit CWaitTimePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return m_prop.IsInUse(); }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  bool ChannelIsUnsolicited() const;

  CTxnDeviceProp& m_prop;
  UINT m_waitTime = 0;
};

}  // namespace nx::txndrv::pages
