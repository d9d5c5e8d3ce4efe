// The read block sizes: coils 8 to 2000, registers 1 to 125.
#pragma once

#include "drivers/modbus/common/pages/block_sizes_page.h"
#include "drivers/modbus/drv_modbus_rtu/pages/modbus_page.h"

namespace nx::modbus_rtu::pages {

class CBlockSizesPage : public nx::modbus_pages::CBlockSizesPage<CModbusDevicePage, ModbusDeviceSettings> {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry);

 private:
  using Shared = nx::modbus_pages::CBlockSizesPage<CModbusDevicePage, ModbusDeviceSettings>;
};

}  // namespace nx::modbus_rtu::pages
