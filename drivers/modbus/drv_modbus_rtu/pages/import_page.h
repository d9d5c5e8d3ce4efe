// The variable import settings: the file to import tags from and whether imported
// descriptions are shown.
#pragma once

#include "drivers/modbus/common/pages/import_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"

namespace nx::modbus_rtu::pages {

class CImportPage : public nx::modbus_pages::CImportPage<CModbusDevicePage, ModbusDeviceSettings, CString> {
 public:
  explicit CImportPage(CDriverPageEntry* entry)
      : nx::modbus_pages::CImportPage<CModbusDevicePage, ModbusDeviceSettings, CString>(
            entry, kImportPageIds, &ModbusDeviceSettings::importFile, &ModbusDeviceSettings::flags) {}
};

}  // namespace nx::modbus_rtu::pages
