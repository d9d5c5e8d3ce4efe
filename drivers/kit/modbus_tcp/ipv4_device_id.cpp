/*
 * Converts between device ID text and an IPv4 address in host byte order, and rewrites a valid ID
 * in its normal form.
 */
#include "drivers/kit/modbus_tcp/ipv4_device_id.h"

#include "drivers/kit/text/device_id.h"
#include "platform/mfc/cstring.h"

namespace nx::modbus {

std::optional<std::uint32_t> ParseIpv4DeviceId(std::u16string_view text) {
  kit::TextCursor cursor(text);
  const std::optional<std::uint32_t> address = kit::ReadIpv4(cursor);
  // Text left over, as in 10.0.0.5.1, rejects the ID.
  if (!address || !cursor.AtEnd()) return std::nullopt;
  return address;
}

std::u16string FormatIpv4DeviceId(std::uint32_t address) { return kit::FormatIpv4(address); }

bool NormalizeIpv4DeviceId(CString& deviceId) {
  const auto address =
      ParseIpv4DeviceId(std::u16string_view(static_cast<const WCHAR*>(deviceId), deviceId.GetLength()));
  // A refused ID is left as the caller passed it.
  if (!address || !IsDeviceAddress(*address)) return false;
  deviceId = CString(FormatIpv4DeviceId(*address).c_str());
  return true;
}

}  // namespace nx::modbus
