// The channel pages, in the channel property sheet and the new-channel wizard: "Network
// Settings" (the UDP port and the BACnet network number) and "Foreign Device" (registration
// with a remote BBMD). A port another channel already binds on the same adapter is refused
// with both channels named, leaving the wizard on the page and failing an Apply.
#pragma once

#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/settings_page.h"

namespace nx::bacnet::pages {

class CBacnetChannelPage : public CBacnetSettingsPage<CBacnetChannelProp, BacnetChannelSettings> {
 public:
  using CBacnetSettingsPage::CBacnetSettingsPage;

 protected:
  bool IsInUse() const override;
};

class CNetSettingsPage final : public CBacnetChannelPage {
 public:
  explicit CNetSettingsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetChannelSettings& stored) const override;
};

class CForeignDevicePage final : public CBacnetChannelPage {
 public:
  explicit CForeignDevicePage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetChannelSettings& stored) const override;
  void ApplyControlRules() override;
};

// Makes the page the entry asks for (it stores itself in the entry); false for none.
bool AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::bacnet::pages
