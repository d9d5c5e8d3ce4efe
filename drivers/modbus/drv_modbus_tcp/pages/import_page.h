// The variable import settings: the file to import tags from (typed, or chosen with the
// browse button) and whether imported descriptions are kept.
#pragma once

#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/filter_edit.h"

namespace nx::modbus_tcp::pages {

class CImportPage : public CEthernetDevicePage {
 public:
  explicit CImportPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;

 private:
  CCharSetEdit fileEdit_{IsFileFieldChar};
};

}  // namespace nx::modbus_tcp::pages
