// The variable import settings: the file to import tags from (typed, or chosen with the
// "..." button) and whether imported descriptions are shown. The file field takes only the
// characters a file path of the import may hold.
#pragma once

#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/filter_edit.h"

namespace modbus_rtu::pages {

class CImportPage : public CModbusDevicePage {
 public:
  explicit CImportPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(ModbusDeviceSettings& stored) const override;

 private:
  CCharSetEdit fileEdit_{IsFileFieldChar};
};

}  // namespace modbus_rtu::pages
