#include "drivers/modbus/drv_wago_tcp/settings.h"

#include <algorithm>

namespace nx::wago {

int WagoSettings::ModuleCount() const {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const ModuleRecord& m) { return !m.Empty(); }));
}

}  // namespace nx::wago
