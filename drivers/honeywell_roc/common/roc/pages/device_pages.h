// The ROC drivers' device pages, in the property sheet and the new-device wizard: Tag Import
// Settings (where generation takes the device's tags from), More Tag Import Settings (the
// configuration tool's databases), Address Specification (the ROC units and groups), Operator
// Identification (the log-in) and Time Synchronization (the device clock's schedule). Each edits
// a copy of the device settings; the wizard stores it as the page is left, the property sheet on
// OK or Apply. The address and operator pages are fixed while the driver processes the device's
// tags (2011 on a change made anyway); the others may change at any time.
#pragma once

#include "drivers/honeywell_roc/common/roc/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::roc::pages {

class CRocDevicePage : public CSettingsObjectPage<CRocDeviceSettings, RocDeviceSettings> {
 public:
  CRocDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help, bool fixedInUse);
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  bool IsInUse() const override { return m_fixedInUse && prop_.IsInUse(); }

 private:
  bool m_fixedInUse;
};

class CTagImportPage final : public CRocDevicePage {
 public:
  explicit CTagImportPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(RocDeviceSettings& stored) const override;
};

class CMoreTagImportPage final : public CRocDevicePage {
 public:
  explicit CMoreTagImportPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(RocDeviceSettings& stored) const override;
};

class CAddressPage final : public CRocDevicePage {
 public:
  explicit CAddressPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(RocDeviceSettings& stored) const override;
};

class COperatorPage final : public CRocDevicePage {
 public:
  explicit COperatorPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(RocDeviceSettings& stored) const override;
};

class CTimeSyncPage final : public CRocDevicePage {
 public:
  explicit CTimeSyncPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(RocDeviceSettings& stored) const override;
};

// The device page of the entry's index (0-4); false for none.
bool AssignDevicePage(CDriverPageEntry* entry);

// The channel's "Driver Setup" page, which holds no settings, with the driver's template IDs.
bool AssignChannelPage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate);

}  // namespace nx::roc::pages
