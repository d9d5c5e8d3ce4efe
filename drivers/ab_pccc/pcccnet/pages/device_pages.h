// The device pages of the driver, by page index: Communications Parameters (port, protocol,
// request size), Protocol Parameters (the destination node behind a DF1 gateway), the SLC
// 5/05's Slot Configuration and an empty last page of the new-device wizard. Each page edits
// a copy of the device's settings; the wizard stores it when the page is left, the property
// sheet on OK or Apply. While the device's tags are in use the request size and the slots
// keep their value: their controls are disabled and a change made anyway is refused with a
// message.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "drivers/ab_pccc/common/pages/slc_slot_editor.h"
#include "drivers/ab_pccc/pcccnet/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"
#include "platform/mfc/cstring.h"

namespace nx::pcccnet::pages {

inline constexpr std::array<std::uint16_t, 7> kRequestSizes{32, 64, 128, 256, 512, 1024, 2000};

// The base of the device pages: the wizard's order by the device's model.
class CEthDevicePage : public CSettingsObjectPage<CAbEthDeviceProp, EthDeviceSettings> {
 public:
  CEthDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);

  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  // Only the slot page locks all its controls while the device is in use.
  bool IsInUse() const override { return false; }
  bool DeviceInUse() const { return prop_.IsInUse(); }
  bool Slc() const;

 private:
  std::span<const UINT> WizardOrder() const;
};

class CCommParametersPage final : public CEthDevicePage {
 public:
  explicit CCommParametersPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(EthDeviceSettings& stored) const override;

 private:
  CString m_protocol;
  CString m_requestSize;
};

class CProtocolParametersPage final : public CEthDevicePage {
 public:
  explicit CProtocolParametersPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(EthDeviceSettings& stored) const override { stored.dst = shown_.dst; }
};

class CSlotConfigurationPage final : public CEthDevicePage {
 public:
  explicit CSlotConfigurationPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  bool IsInUse() const override { return DeviceInUse(); }
  void ReloadSettings() override;
  void CopyFields(EthDeviceSettings& stored) const override { stored.slots = m_editor.Slots(); }

 private:
  void OnAdd();
  void OnRemove();

  ab_pccc::pages::SlcSlotEditor m_editor;
};

// The wizard's last page: no control, Back to the model's last page.
class CWizardEndPage final : public CEthDevicePage {
 public:
  explicit CWizardEndPage(CDriverPageEntry* entry);

 protected:
  void CopyFields(EthDeviceSettings&) const override {}
};

// Makes the device page of the entry's index (it stores itself in the entry): 0 for an index
// beyond the pages, 1 otherwise (with no page where the index does not apply).
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::pcccnet::pages
