// The channel page "Mode": whether the channel's devices send unsolicited frames (chosen when
// the channel is made: the box is enabled in the wizard only), and the receive time-out, dead
// time, key length and time-out logging of that mode, enabled while the mode is on. A changed
// key length of an existing channel warns that its keys may no longer fit (4506) and stays.
#pragma once

#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "platform/win/types.h"

namespace nx::txndrv::pages {

class CModePage final : public CDriverSettingsPage {
 public:
  explicit CModePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return m_prop.IsInUse(); }
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  void OnUnsolicitedClicked();

  CTxnChannelProp& m_prop;
  bool m_unsolicited = false;
  UINT m_receiveTimeout = 0;
  UINT m_deadTime = 0;
  UINT m_keyLength = 0;
  bool m_logTimeouts = false;
};

// For drv_AssignChannelPropSheet: makes the page of index 0 (which the entry then owns).
bool AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::txndrv::pages
