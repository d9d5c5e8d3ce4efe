// The read block sizes: coils 8 to 800 (stored as a multiple of 8), registers 1 to 120.
#pragma once

#include "drivers/modbus/common/pages/block_sizes_page.h"
#include "drivers/modbus/drv_wago_tcp/pages/device_page.h"

namespace nx::wago::pages {

class CBlockSizesPage : public modbus_pages::CBlockSizesPage<CWagoDevicePage, WagoSettings> {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry);
};

}  // namespace nx::wago::pages
