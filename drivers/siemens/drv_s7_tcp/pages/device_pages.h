// The driver's pages. The channel page only describes the driver. The three device pages edit
// the device's CS7DeviceProp through a working copy of its settings: communications (port,
// block size, the NetLink MPI address), S7 communication (link type, rack and slot of an
// S7-300/400 CPU, the TSAPs of an S7-200) and addressing (byte order). The wizard skips the S7
// page for NetLink models. While the driver holds the device, a block size or TSAP change is
// refused with its message and the page shows the stored values again; the other fields may
// change.
#pragma once

#include "drivers/siemens/drv_s7_tcp/device_prop.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

namespace nx::s7tcp::pages {

class CS7DevicePage : public CSettingsObjectPage<CS7DeviceProp, S7DeviceSettings> {
 public:
  CS7DevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help);

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;
  BOOL OnApply() override;

 protected:
  // The pages lock only their own fields while the driver holds the device (DeviceInUse), so
  // the base's rule of disabling every control does not apply.
  bool IsInUse() const override { return false; }
  bool DeviceInUse() const;
  int Model() const { return prop_.Model(); }
  // The message of a change of a locked field the page holds, or 0.
  virtual UINT LockedChange() const { return 0; }
};

class CCommunicationsPage final : public CS7DevicePage {
 public:
  explicit CCommunicationsPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void ApplyControlRules() override;
  void CopyFields(S7DeviceSettings& stored) const override;
  UINT LockedChange() const override;
};

class CS7CommPage final : public CS7DevicePage {
 public:
  explicit CS7CommPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ApplyControlRules() override;
  void CopyFields(S7DeviceSettings& stored) const override;
  UINT LockedChange() const override;
};

class CAddressingPage final : public CS7DevicePage {
 public:
  explicit CAddressingPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(S7DeviceSettings& stored) const override;
};

// Makes the device page of the entry's index (it stores itself in the entry); 0 past the last
// page or for another settings object.
int AssignDevicePage(CDriverPageEntry* entry);
// Makes the channel page.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::s7tcp::pages
