// The variable import settings: the file to import tags from and whether imported
// descriptions are kept.
#pragma once

#include <string>

#include "drivers/modbus/common/pages/import_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"

namespace nx::modbus_tcp::pages {

class CImportPage : public modbus_pages::CImportPage<CEthernetDevicePage, DeviceSettings, std::u16string> {
 public:
  explicit CImportPage(CDriverPageEntry* entry)
      : modbus_pages::CImportPage<CEthernetDevicePage, DeviceSettings, std::u16string>(
            entry, kImportPageIds, &DeviceSettings::importFile, &DeviceSettings::flags) {}
};

}  // namespace nx::modbus_tcp::pages
