// The serial MELSEC driver's device pages, in the device property sheet and the new-device
// wizard: "Bridging" (the network number, for Q-series devices only, and the PC number) and
// "32 Bit Data" (first word low). The route may change while the device's tags are in use; the
// word order may not (the page shows the stored value and refuses changes with message 2011).
#pragma once

#include "drivers/mitsubishi/mel_ser/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/ui/numeric_edit.h"

namespace nx::mitsubishi::pages {

class CBridgingPage final : public CSettingsObjectPage<CMelSerialDeviceProp, MelSerialDeviceSettings> {
 public:
  explicit CBridgingPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  bool IsInUse() const override { return false; }
  void CopyFields(MelSerialDeviceSettings& stored) const override;

 private:
  CDevice* const m_device;
  CNumericEdit m_network;
  CNumericEdit m_pc;
};

class CFirstWordLowPage final : public CSettingsObjectPage<CMelSerialDeviceProp, MelSerialDeviceSettings> {
 public:
  explicit CFirstWordLowPage(CDriverPageEntry* entry);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return prop_.IsInUse(); }
  void CopyFields(MelSerialDeviceSettings& stored) const override { stored.firstWordLow = shown_.firstWordLow; }
};

// Page index 0: the bridging page, 1: the first-word-low page; 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::mitsubishi::pages
