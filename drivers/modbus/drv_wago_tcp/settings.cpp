#include "drivers/modbus/drv_wago_tcp/settings.h"

#include <algorithm>

namespace nx::wago {
namespace {

DWORD ClampCoils(DWORD coils) { return std::clamp(coils, kMinCoilBlock, kMaxCoilBlock) / 8 * 8; }
DWORD ClampRegisters(DWORD registers) { return std::clamp(registers, kMinRegisterBlock, kMaxRegisterBlock); }

}  // namespace

void WagoSettings::ClampBlockSizes() {
  outputCoilBlock = ClampCoils(outputCoilBlock);
  inputCoilBlock = ClampCoils(inputCoilBlock);
  holdingBlock = ClampRegisters(holdingBlock);
  internalBlock = ClampRegisters(internalBlock);
}

int WagoSettings::ModuleCount() const {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const ModuleRecord& m) { return !m.Empty(); }));
}

}  // namespace nx::wago
