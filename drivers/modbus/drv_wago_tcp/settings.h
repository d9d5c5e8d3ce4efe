// A WAGO device's settings: read block sizes, addressing and word order, mask writes, the TCP
// port and the modules of its 64 slots.
#pragma once

#include <cstdint>

#include "drivers/modbus/drv_wago_tcp/catalogue.h"

namespace nx::wago {

struct WagoSettings {
  std::int32_t outputCoilBlock = 32;  // coils per read block, 8-800, a multiple of 8
  std::int32_t inputCoilBlock = 32;
  std::int32_t holdingBlock = 32;  // registers per read block, 1-120
  std::int32_t internalBlock = 32;
  bool oneBased = true;
  bool firstWordLow = true;
  bool maskWrites = false;  // bits of holding registers are written with function 22
  std::int32_t port = 502;
  SlotList slots;

  void ClampBlockSizes();
  int ModuleCount() const;
};

}  // namespace nx::wago
