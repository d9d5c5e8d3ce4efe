// Tag addresses of the DDE client driver: "service|topic!item", optionally led by one "=",
// and the special tag "ReinitializeDDE" that restarts every conversation.
#pragma once

#include <string>
#include <string_view>

namespace nx::ddelink {

// The model's address hint; an address that is this text is refused.
inline constexpr std::u16string_view kAddressHintText = u"DDE Service Name|Topic Name!Item Name";
inline constexpr std::u16string_view kReinitializeTagName = u"ReinitializeDDE";

struct DdeAddress {
  std::u16string service;
  std::u16string topic;
  std::u16string item;
};

struct ParsedAddress {
  int code = 0;          // a drv_IsAddressValid code
  bool special = false;  // the reinitialisation tag
  DdeAddress parts;      // of a valid address that is not the special tag
  // service + "|" + topic + "!" + item.
  std::u16string Normal() const;
};

// Checks the address for a tag of `dataType` (a scalar type, DATATYPE_DEFAULT included), which
// becomes Boolean for the special tag and DWord for any other when it is the default. The
// data topic of this server's own DDE service (and of the service it replaces) and network
// DDE shares are refused as out of range.
ParsedAddress ParseDdeAddress(std::u16string_view address, int& dataType);

// A device ID is valid when its text reads (as _wtoi reads it) as 0.
bool IsValidDeviceId(std::u16string_view id);

}  // namespace nx::ddelink
