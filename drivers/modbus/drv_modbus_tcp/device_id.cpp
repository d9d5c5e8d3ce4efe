#include "drivers/modbus/drv_modbus_tcp/device_id.h"

#include "drivers/kit/text/text_cursor.h"

namespace nx::modbus_tcp {

bool NamesThisComputer(const DeviceId& id, const LocalHost& local) {
  if (id.numeric) return id.host.starts_with(u"127") || id.host == local.address;
  const std::u16string host = kit::UpperAscii(id.host);
  return host.find(u"LOCALHOST") != std::u16string::npos ||
         (!local.name.empty() && host == kit::UpperAscii(local.name));
}

}  // namespace nx::modbus_tcp
