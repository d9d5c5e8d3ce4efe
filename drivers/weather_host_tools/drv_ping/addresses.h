// Tags of a ping device: "Status" (1 when the host answered, 0 when it did not) and
// "RoundTripTime" (milliseconds), with the second names "comStatus" and "comTime". All are
// read-only, and all of one device share one block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mfc/cstring.h"

namespace nx::ping {

enum class PingValue : std::uint8_t { Status = 0, RoundTripTime = 1 };

struct PingAddress {
  const WCHAR* name;
  PingValue value;
  int dataType;
  std::uint32_t blockOffset;  // bytes into the device's block data
};

// The row whose name is the address, letter case ignored; nothing for any other text.
const PingAddress* FindPingAddress(std::u16string_view address);

// drv_IsAddressValid: a code of the framework's address check. Default data type and access
// (-1) become the row's; an accepted address is rewritten as the row's name.
int CheckPingAddress(CString& address, int& dataType, int& access);

// drv_IsDeviceIDValid: the ID trimmed of white space; a dotted quad in its plain form
// ("192.168.001.010" is "192.168.1.10"), refusing 0.0.0.0, 255.255.255.255 and numbers above
// 255; anything else (a host name, a partial address) as it is, to be resolved when pinged.
// Nothing for a refused or empty ID.
std::optional<std::u16string> NormalPingDeviceId(std::u16string_view id);

}  // namespace nx::ping
