#include "drivers/weather_host_tools/drv_ping/addresses.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ping {
namespace {

constexpr int kReadOnly = 0;

constexpr PingAddress kAddresses[] = {
    {u"Status", PingValue::Status, DATATYPE_DWORD, 0},
    {u"comStatus", PingValue::Status, DATATYPE_DWORD, 0},
    {u"RoundTripTime", PingValue::RoundTripTime, DATATYPE_LONG, 4},
    {u"comTime", PingValue::RoundTripTime, DATATYPE_LONG, 4},
};

// Digits before each number, white space after it, at most three digits.
constexpr kit::Ipv4Rules kQuadRules{.blanksBeforeParts = false, .blanks = kit::Blanks::AnyWhiteSpace};

}  // namespace

const PingAddress* FindPingAddress(std::u16string_view address) {
  const std::u16string upper = kit::UpperAscii(address);
  const auto* row = std::find_if(std::begin(kAddresses), std::end(kAddresses),
                                 [&](const PingAddress& a) { return kit::UpperAscii(a.name) == upper; });
  return row == std::end(kAddresses) ? nullptr : row;
}

int CheckPingAddress(CString& address, int& dataType, int& access) {
  const PingAddress* row =
      FindPingAddress(std::u16string_view(static_cast<const WCHAR*>(address), address.GetLength()));
  if (row == nullptr) return kAddressSyntaxError;
  if (dataType == DATATYPE_DEFAULT) dataType = row->dataType;
  if (dataType != row->dataType) return kAddressBadDataType;
  if (access == -1) access = kReadOnly;
  if (access != kReadOnly) return kAddressReadOnly;
  address = row->name;
  return kAddressValid;
}

std::optional<std::u16string> NormalPingDeviceId(std::u16string_view id) {
  const auto blank = [](char16_t c) { return kit::IsBlank(c, kit::Blanks::AnyWhiteSpace); };
  while (!id.empty() && blank(id.front())) id.remove_prefix(1);
  while (!id.empty() && blank(id.back())) id.remove_suffix(1);
  if (id.empty()) return std::nullopt;
  kit::TextCursor cursor(id);
  if (!kit::ReadDottedNumbers(cursor, kQuadRules) || !cursor.AtEnd()) return std::u16string(id);
  // Four numbers: an address unless one of them is above 255.
  cursor.Rewind(0);
  const auto address = kit::ReadIpv4(cursor, kQuadRules);
  if (!address || !kit::IsHostAddress(*address)) return std::nullopt;
  return kit::FormatIpv4(*address);
}

}  // namespace nx::ping
