// The FINS Ethernet driver's pages: the channel's port (1 to 65535), and the device's request
// size (a list of sizes, fixed while the device is in use) and FINS network addresses (source
// network and node, destination network, node and unit). Each edits a copy of its settings;
// the wizard stores it when the page is left, the property sheet on OK or Apply. In the
// new-device wizard the node numbers start as the host parts, within the local subnet, of the
// channel's own address and of the device's.
#pragma once

#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::omron::fins_eth::pages {

class CPortPage final : public CSettingsObjectPage<CFinsEthChannelProp, ChannelSettings> {
 public:
  explicit CPortPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  // On the sheet: a port that makes a device of the channel conflict is refused (2517).
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return false; }
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ChannelSettings& stored) const override { stored.port = shown_.port; }
};

class CFinsDevicePage : public CSettingsObjectPage<CFinsEthDeviceProp, DeviceSettings> {
 public:
  CFinsDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
};

class CRequestSizePage final : public CFinsDevicePage {
 public:
  explicit CRequestSizePage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override { stored.requestSize = shown_.requestSize; }
};

class CNetworkPage final : public CFinsDevicePage {
 public:
  explicit CNetworkPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  // A device that conflicts with a device of another channel stays on the page (2517).
  LRESULT OnWizardNext() override;
  BOOL OnApply() override;

 protected:
  // The network numbers change at any time.
  bool IsInUse() const override { return false; }
  // In the wizard, the first time: the node numbers of the subnet.
  void ReloadSettings() override;
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;

 private:
  bool NoConflict() const;
  bool m_nodesSuggested = false;
};

void AssignChannelPage(CDriverPageEntry* entry);
// 0 for an index beyond the pages, 1 otherwise.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::omron::fins_eth::pages
