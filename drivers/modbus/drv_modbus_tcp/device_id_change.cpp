#include "drivers/modbus/drv_modbus_tcp/device_id_change.h"

#include <algorithm>

namespace nx::modbus_tcp {
namespace {

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

}  // namespace

IdChangeResult CheckIdChange(std::u16string_view newText, Model model, std::optional<std::u16string_view> currentId,
                             bool inUse, const LocalHost& local) {
  IdChangeResult result;
  const std::optional<DeviceId> parsed = ParseDeviceId(newText);
  if (!parsed) return result;
  if (currentId && !EqualNoCase(*currentId, kDefaultDeviceId)) {
    const std::optional<DeviceId> current = ParseDeviceId(*currentId);
    const bool wasSlave = current && KindOfDevice(model, *current, local) == DeviceKind::LocalSlave;
    const bool isSlave = KindOfDevice(model, *parsed, local) == DeviceKind::LocalSlave;
    if (inUse && wasSlave != isSlave) {
      result.outcome = wasSlave ? IdChange::SlaveToRemoteInUse : IdChange::RemoteToSlaveInUse;
      return result;
    }
    // An ID that does not parse has unit 0.
    if (isSlave && parsed->unit != (current ? current->unit : 0)) result.newSlaveUnit = parsed->unit;
  }
  result.outcome = IdChange::Accepted;
  result.id = *parsed;
  return result;
}

}  // namespace nx::modbus_tcp
