// The routing path check on arbitrary text: the first byte chooses the adapter kind and the
// model, the rest is the device ID (as UTF-16 code units, two bytes each). An accepted ID's
// normal form is accepted again as the same path, and an S path's master path is a DM path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/modbus/drv_modbus_plus/models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool hilscher = (data[0] & 1) != 0;
  const bool tio = (data[0] & 2) != 0;
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  nx::modbus_plus::IsSlavePathId(text);
  const auto master = nx::modbus_plus::SlaveIdToMasterPath(text);
  if (master && master->rfind(u"DM.", 0) != 0) __builtin_trap();
  const auto path = nx::modbus_plus::ParseRoutingPath(text, hilscher, tio);
  if (!path) return 0;
  const std::u16string normal = nx::modbus_plus::FormatRoutingPath(*path);
  const auto again = nx::modbus_plus::ParseRoutingPath(normal, hilscher, tio);
  if (!again || again->kind != path->kind || again->fields != path->fields) __builtin_trap();
  return 0;
}
