// The two address hooks every Mitsubishi driver answers alike, each with its own grammar: an
// address typed in is checked and, when valid, rewritten into its canonical form; a tag's
// stored address is checked again and the tag placed in its device's reads, or told not valid
// (the framework's "Address '<address>' is not valid on device '<device>'.").
//
// The grammar comes as three calls: `check(text, dataType, access, parsed)` gives the address
// check code (kAddressValid for a valid address) and fills `parsed`; `canonical(parsed)` the
// text the server keeps; `place(record, parsed, driverNumber)` the tag's fields, the driver
// number `noDevice` for a tag without a device.
#pragma once

#include <string_view>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"

namespace nx::mitsubishi {

template <typename Address, typename Check, typename Canonical>
int CheckTypedAddress(CString& address, int& dataType, int& access, const Check& check, const Canonical& canonical) {
  Address parsed;
  const int code = check(ViewOf(address), dataType, access, parsed);
  if (code == kAddressValid) address = CString(canonical(parsed).c_str());
  return code;
}

// 1 when the record's fields are filled, 0 when its address is not valid.
template <typename Address, typename Check, typename Place>
int ParseStoredAddress(CScanTag& record, const Check& check, const Place& place, int noDevice) {
  int dataType = record.dataType;
  int access = record.access;
  const CString address(record.tag->GetAddress());
  Address parsed;
  if (check(ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(record, address);
    return 0;
  }
  record.dataType = static_cast<DATATYPE>(dataType);
  place(record, parsed, record.device != nullptr ? record.device->GetDriverNum() : noDevice);
  return 1;
}

}  // namespace nx::mitsubishi
