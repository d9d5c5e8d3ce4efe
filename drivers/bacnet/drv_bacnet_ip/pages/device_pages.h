// The device pages, in the device property sheet and the new-device wizard: "APDU" (the
// segmentation, window, APDU length and items per request the driver accepts), "Command" (the
// priority of writes), "COV" (how changes of value arrive), "Tag Import" (tag_import_page.h)
// and "Discovery" (Who-Is/I-Am or a fixed address). An ID another device of the channel already
// has keeps the wizard on Discovery and fails an Apply.
#pragma once

#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/settings_page.h"

namespace nx::bacnet::pages {

class CBacnetDevicePage : public CBacnetSettingsPage<CBacnetDeviceProp, BacnetDeviceSettings> {
 public:
  using CBacnetSettingsPage::CBacnetSettingsPage;

  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
};

class CApduPage final : public CBacnetDevicePage {
 public:
  explicit CApduPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetDeviceSettings& stored) const override;
};

class CCommandPage final : public CBacnetDevicePage {
 public:
  explicit CCommandPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetDeviceSettings& stored) const override;
};

class CCovPage final : public CBacnetDevicePage {
 public:
  explicit CCovPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetDeviceSettings& stored) const override;
  void ApplyControlRules() override;
};

class CDiscoveryPage final : public CBacnetDevicePage {
 public:
  explicit CDiscoveryPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetDeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  // False, after message 2513, when another device of the request's channel has this ID.
  bool DeviceIdIsUnique();
};

// Makes the page the entry asks for (it stores itself in the entry); false for none.
bool AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::bacnet::pages
