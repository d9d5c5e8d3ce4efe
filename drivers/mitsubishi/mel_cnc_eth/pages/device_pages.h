// The CNC Ethernet driver's device pages: the word order of 32-bit values, and the CNC's port
// with the source and destination network and station of its frames. Each edits a copy of the
// device settings; the wizard stores it when the page is left, the property sheet on OK or
// Apply; while the device is in use they are fixed (2011 on a change made anyway).
#pragma once

#include "drivers/mitsubishi/mel_cnc_eth/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::mitsubishi::mel_cnc_eth::pages {

class CMelCncDevicePage : public CSettingsObjectPage<CMelCncDeviceSettings, DeviceSettings> {
 public:
  CMelCncDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CWordOrderPage final : public CMelCncDevicePage {
 public:
  explicit CWordOrderPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override { stored.firstWordLow = shown_.firstWordLow; }
};

class CNetworkPage final : public CMelCncDevicePage {
 public:
  explicit CNetworkPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
};

// 0 for an index beyond the pages, 1 otherwise.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::mitsubishi::mel_cnc_eth::pages
