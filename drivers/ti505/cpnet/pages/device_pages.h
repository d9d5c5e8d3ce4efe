// The 505 Ethernet driver's device pages, by page index: Communications (the module's port,
// transport and request size; on the property sheet also the request form and TI565),
// Addressing Options (the bit orders and the number of the first bit) and, in the new-device
// wizard only, 505 Protocol (the request form and TI565). Each edits a copy of the device's
// settings; the wizard stores it when the page is left, the property sheet on OK or Apply.
// While the device's tags are in use, the communications controls but the request form are
// disabled and a change of them is refused with message 4510 (the request form is still
// stored), and the addressing page refuses any change with 2011.
#pragma once

#include "drivers/ti505/cpnet/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::ti505::pages {

class CCpnetDevicePage : public CSettingsObjectPage<C505EthernetDeviceProp, EthernetDeviceSettings> {
 public:
  CCpnetDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CCommunicationsPage final : public CCpnetDevicePage {
 public:
  explicit CCommunicationsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;

 protected:
  // The page keeps its request form editable in use: it handles the use itself.
  bool IsInUse() const override { return false; }
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(EthernetDeviceSettings& stored) const override;

 private:
  bool LockedInUse() const { return !IsWizardPage() && prop_.IsInUse(); }
};

class CAddressingPage final : public CCpnetDevicePage {
 public:
  explicit CAddressingPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(EthernetDeviceSettings& stored) const override;
};

class CProtocolPage final : public CCpnetDevicePage {
 public:
  explicit CProtocolPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(EthernetDeviceSettings& stored) const override;
};

// Makes the device page of the entry's index (it stores itself in the entry): 0 for an index
// beyond the pages, 1 otherwise (with no page where the index does not apply).
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::ti505::pages
