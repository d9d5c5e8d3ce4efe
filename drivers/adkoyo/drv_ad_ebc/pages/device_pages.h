// The EBC device's pages, in the device property sheet and in the new-device wizard.
//
// Link Configuration: the link watchdog off or on, with its time-out (60 to 32767 ms; a stored
// value outside that range is clamped when the page is saved). Every change of the choice asks
// the user to accept the disclaimer; No puts the other choice back. A GS drive has no watchdog:
// its controls stay disabled.
//
// Communication Settings: the communications port, and for a GS drive the port of its tag
// generation, each 0 to 65535. The wizard presets the communications port of the model.
//
// The sheet's OK stores a change, the wizard stores each page when it is left; in the wizard a
// page asks its sheet for Back and Next on activation.
#pragma once

#include "drivers/adkoyo/drv_ad_ebc/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::ebc::pages {

// What both pages share: the settings object of the device, Back and Next asked for on a wizard
// page's activation, and the wizard's steps in the driver's order.
class CEbcDevicePage : public CSettingsObjectPage<CEbcDeviceProp, EbcDeviceSettings> {
 public:
  CEbcDevicePage(CDriverPageEntry* entry, UINT wizardTemplateId, UINT propertyTemplateId, DWORD helpContext);
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return false; }
};

class CLinkConfigurationPage final : public CEbcDevicePage {
 public:
  explicit CLinkConfigurationPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(EbcDeviceSettings& stored) const override;

 private:
  void OnChoice(bool on);
};

class CCommunicationSettingsPage final : public CEbcDevicePage {
 public:
  explicit CCommunicationSettingsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(EbcDeviceSettings& stored) const override;
};

// Makes the device page of the entry's index: 0 Link Configuration, 1 Communication Settings;
// 1 when a page was made.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ebc::pages
