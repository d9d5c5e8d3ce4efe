// The FINS serial driver's device page: the request size, chosen from 32 to 512 bytes and
// fixed while the device is in use. It edits a copy of the settings; the wizard stores it when
// the page is left, the property sheet on OK or Apply.
#pragma once

#include "drivers/omron_toyopuc_toshiba/om_fins_ser/settings.h"
#include "drivers/vallib_3/pages/settings_object_page.h"

class CDriverPageEntry;

namespace nx::omron::fins_ser::pages {

class CRequestSizePage final : public CSettingsObjectPage<CFinsSerDeviceProp, DeviceSettings> {
 public:
  explicit CRequestSizePage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  bool IsInUse() const override { return prop_.IsInUse(); }
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override { stored.requestSize = shown_.requestSize; }
};

// 0 for an index beyond the page, 1 otherwise.
int AssignDevicePage(CDriverPageEntry* entry);

}  // namespace nx::omron::fins_ser::pages
