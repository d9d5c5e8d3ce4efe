// The read block sizes: coils 8 to 2000, registers 1 to 120; block reads of strings for the
// "Modbus" model only.
#pragma once

#include "drivers/modbus/common/pages/block_sizes_page.h"
#include "drivers/modbus/drv_modbus_tcp/pages/device_page.h"

namespace nx::modbus_tcp::pages {

class CBlockSizesPage : public modbus_pages::CBlockSizesPage<CEthernetDevicePage, DeviceSettings> {
 public:
  explicit CBlockSizesPage(CDriverPageEntry* entry);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(DeviceSettings& stored) const override;
  void ApplyControlRules() override;

 private:
  using Shared = modbus_pages::CBlockSizesPage<CEthernetDevicePage, DeviceSettings>;
};

}  // namespace nx::modbus_tcp::pages
