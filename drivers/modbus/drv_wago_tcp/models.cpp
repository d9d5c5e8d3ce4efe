/*
 * Looks up a model's index by exact name, case included, with the older name tested first.
 */
#include "drivers/modbus/drv_wago_tcp/models.h"

namespace nx::wago {

int ModelIndex(std::u16string_view name) {
  if (name == u"WAGO") return 0;
  for (int index = 0; index < kModelCount; ++index) {
    if (kModelNames[static_cast<std::size_t>(index)] == name) return index;
  }
  return -1;
}

}  // namespace nx::wago
