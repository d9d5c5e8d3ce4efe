// The device page "Tag Import": where automatic tag generation takes the device's objects from
// (the device itself or a CSV export file, typed or chosen with "..."), which object types get
// tags (the Tag Import Objects dialog, "Select Objects...") and the generation options. The file
// controls serve the file method, the read/write and group-name options the device method; in
// the wizard these rules hold from the first change of the method.
#pragma once

#include "drivers/bacnet/drv_bacnet_ip/pages/device_pages.h"

namespace nx::bacnet::pages {

class CTagImportPage final : public CBacnetDevicePage {
 public:
  explicit CTagImportPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(BacnetDeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  void Browse();
  void SelectObjects();

  bool m_methodChanged = false;
};

}  // namespace nx::bacnet::pages
