// The MELSEC Ethernet driver's device pages: the word order of 32-bit values, the protocol,
// port and request size, and the PLC clock's synchronisation. Each edits a copy of the device settings; the wizard
// stores it when the page is left, the property sheet on OK or Apply; while the device is in use they are fixed (2011
// on a change made anyway).
#pragma once

#include "drivers/mitsubishi/mel_eth/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDevice;
class CDriverPageEntry;

namespace nx::mitsubishi::mel_eth::pages {

class CMelEthDevicePage : public CSettingsObjectPage<CMelEthDeviceSettings, DeviceSettings> {
 public:
  CMelEthDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CWordOrderPage final : public CMelEthDevicePage {
 public:
  explicit CWordOrderPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override { stored.firstWordLow = shown_.firstWordLow; }
};

class CCommunicationsPage final : public CMelEthDevicePage {
 public:
  explicit CCommunicationsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
};

// How a "Q Series" PLC's clock is set: every n minutes or daily at an hour and minute. Only
// a "Q Series" device may choose; the interval is editable with "Interval", the time with
// "Absolute".
class CTimeSyncPage final : public CMelEthDevicePage {
 public:
  explicit CTimeSyncPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(DeviceSettings& stored) const override;

 private:
  CDevice* m_device;
};

// 0 for an index beyond the pages, 1 otherwise.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::mitsubishi::mel_eth::pages
