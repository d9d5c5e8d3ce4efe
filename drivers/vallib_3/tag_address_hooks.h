// The two address hooks most drivers answer alike, each with its own grammar: an address typed
// in (drv_IsAddressValid) is checked and, when valid, rewritten into its normal form; a tag's
// stored address (drv_ParseTagAddress) is checked again and the tag placed in its device's
// reads, or told not valid (LogTagAddressNotValid: "Address '<address>' is not valid on device
// '<device>'.").
//
// The grammar comes as three calls: `check(text, dataType, access, parsed)` gives the address
// check code (kAddressValid for a valid address) and fills `parsed` (value-initialised first);
// `normal(parsed)` the text the server keeps (a string with c_str(), or a character pointer);
// `place(record, parsed, driverNumber)` the tag's fields, the driver number `noDevice` for a tag
// without a device.
#pragma once

#include <string_view>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

template <typename Address, typename Check, typename Normal>
int CheckTypedAddress(CString& address, int& dataType, int& access, const Check& check, const Normal& normal) {
  Address parsed{};
  const int code = check(ViewOf(address), dataType, access, parsed);
  if (code == kAddressValid) {
    const auto text = normal(parsed);
    if constexpr (requires { text.c_str(); }) {
      address = CString(text.c_str());
    } else {
      address = CString(text);
    }
  }
  return code;
}

// 1 when the record's data type and fields are filled, 0 when its address is not valid.
template <typename Address, typename Check, typename Place>
int ParseStoredAddress(CScanTag& record, const Check& check, const Place& place, int noDevice = -1) {
  int dataType = record.dataType;
  int access = record.access;
  const CString address(record.tag->GetAddress());
  Address parsed{};
  if (check(ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(record, address);
    return 0;
  }
  record.dataType = static_cast<DATATYPE>(dataType);
  place(record, parsed, record.device != nullptr ? record.device->GetDriverNum() : noDevice);
  return 1;
}
