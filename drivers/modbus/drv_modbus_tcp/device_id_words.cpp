#include "drivers/modbus/drv_modbus_tcp/device_id_words.h"

#include <optional>

#include "drivers/kit/text/text_cursor.h"

namespace nx::modbus_tcp {
namespace {

// The ID of the same host with another unit, in the form the user types it.
std::u16string IdOfUnit(const DeviceId& id, unsigned unit) {
  const std::u16string host = id.numeric ? id.host : u"<" + id.host + u">";
  return host + u"." + kit::DecimalText(unit);
}

}  // namespace

IdInWords DescribeDeviceId(Model model, std::u16string_view text, const LocalHost& local) {
  if (model == Model::Mailbox) return {};
  const std::optional<DeviceId> id = ParseDeviceId(text);
  if (!id) {
    return {.target = {},
            .howToType =
                u"Type the device's IP address or <host name>, then a dot and its unit: "
                u"192.168.1.10.1 is unit 1 at 192.168.1.10 (without a unit, unit 0)."};
  }
  const std::u16string unit = kit::DecimalText(id->unit);
  const unsigned other = id->unit == 1 ? 2 : 1;
  return {.target = KindOfDevice(model, *id, local) == DeviceKind::LocalSlave
                        ? u"unit " + unit + u" of this computer's own slave"
                        : u"unit " + unit + u" at " + id->host,
          .howToType = u"For another unit, type it after the address: " + IdOfUnit(*id, other) + u" is unit " +
                       kit::DecimalText(other) + u"."};
}

}  // namespace nx::modbus_tcp
