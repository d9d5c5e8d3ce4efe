// A WAGO device's settings: read block sizes, addressing and word order, mask writes, the TCP
// port and the modules of its 64 slots. The block sizes are clamped into their limits wherever
// they come in (the settings object's field table).
#pragma once

#include <cstdint>

#include "drivers/modbus/drv_wago_tcp/catalogue.h"
#include "platform/win/types.h"

namespace nx::wago {

// Block size limits.
inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMaxCoilBlock = 800;
inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 120;

struct WagoSettings {
  DWORD outputCoilBlock = 32;  // coils per read block, 8-800, a multiple of 8
  DWORD inputCoilBlock = 32;
  DWORD holdingBlock = 32;  // registers per read block, 1-120
  DWORD internalBlock = 32;
  bool oneBased = true;
  bool firstWordLow = true;
  bool maskWrites = false;  // bits of holding registers are written with function 22
  DWORD port = 502;
  SlotList slots;

  int ModuleCount() const;
};

}  // namespace nx::wago
