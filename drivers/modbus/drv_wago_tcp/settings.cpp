#include "drivers/modbus/drv_wago_tcp/settings.h"

#include <algorithm>

namespace nx::wago {
namespace {

std::int32_t ClampCoils(std::int32_t coils) { return std::clamp(coils, 8, 800) / 8 * 8; }
std::int32_t ClampRegisters(std::int32_t registers) { return std::clamp(registers, 1, 120); }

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
