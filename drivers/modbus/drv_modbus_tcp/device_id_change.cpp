#include "drivers/modbus/drv_modbus_tcp/device_id_change.h"

#include <algorithm>

namespace nx::modbus_tcp {
namespace {

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

bool IsLocalSlaveId(Model model, std::u16string_view text, const LocalHost& local) {
  const std::optional<DeviceId> id = ParseDeviceId(text);
  return id && KindOfDevice(model, *id, local) == DeviceKind::LocalSlave;
}

}  // namespace

IdChangeResult CheckIdChange(std::u16string_view newText, Model model, std::optional<std::u16string_view> currentId,
                             bool inUse, const LocalHost& local) {
  IdChangeResult result;
  const std::optional<DeviceId> parsed = ParseDeviceId(newText);
  if (!parsed) return result;
  if (currentId && !EqualNoCase(*currentId, kDefaultDeviceId) && inUse) {
    const bool wasSlave = IsLocalSlaveId(model, *currentId, local);
    if (wasSlave != (KindOfDevice(model, *parsed, local) == DeviceKind::LocalSlave)) {
      result.outcome = wasSlave ? IdChange::SlaveToRemoteInUse : IdChange::RemoteToSlaveInUse;
      return result;
    }
  }
  result.outcome = IdChange::Accepted;
  result.id = *parsed;
  return result;
}

}  // namespace nx::modbus_tcp
