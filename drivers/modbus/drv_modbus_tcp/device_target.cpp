/*
 * Builds the key by joining the dotted address and the decimal unit, so unit 5 adds ".5".
 */
#include "drivers/modbus/drv_modbus_tcp/device_target.h"

#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::modbus_tcp {

std::u16string TargetText(const DeviceTarget& target) {
  return kit::FormatIpv4(target.address) + u"." + kit::DecimalText(target.unit);
}

}  // namespace nx::modbus_tcp
