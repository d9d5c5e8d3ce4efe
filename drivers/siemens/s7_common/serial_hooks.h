// The hooks the serial S7 drivers share: an address checked and rewritten in its normal form, a
// scan record's address placed in its fields (a bad address logged and the tag refused), and a
// device ID that is a station address on the channel's bus other than the channel's own.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "platform/mfc/cstring_view.h"
#include "platform/win/types.h"

class CChannel;

namespace nx::s7common {

template <class Address>
using AddressCheck = int (*)(std::u16string_view text, int& type, int& access, Address& out);
template <class Address>
using TagPlacement = void (*)(CScanTag& record, const Address& address, int deviceNumber);

// drv_IsAddressValid: a valid address becomes its normal form.
template <class Address>
int CheckAddressHook(AddressCheck<Address> check, CString& address, int& dataType, int& access) {
  Address parsed;
  const int code = check(ViewOf(address), dataType, access, parsed);
  if (code == kAddressValid) address = CString(parsed.normal.c_str());
  return code;
}

// drv_ParseTagAddress: the checked address in the record's fields; 0 for a bad one, logged.
template <class Address>
int ParseTagAddressHook(AddressCheck<Address> check, TagPlacement<Address> place, CScanTag* record) {
  int dataType = record->dataType;
  int access = record->access;
  const CString address(record->tag->GetAddress());
  Address parsed;
  if (check(ViewOf(address), dataType, access, parsed) != kAddressValid) {
    LogTagAddressNotValid(*record, address);
    return 0;
  }
  record->dataType = static_cast<DATATYPE>(dataType);
  place(*record, parsed, record->device->GetDriverNum());
  return 1;
}

// A device ID's station on a bus whose channel has a station of its own.
struct StationRules {
  std::uint32_t highest = 0;
  int channelStation = 0;
  // The module's message for the conflict, with the channel's name; loaded from the string
  // table of the module that holds `module`.
  const void* module = nullptr;
  UINT conflictMessage = 0;
};

// drv_IsDeviceIDValid: 1 for a station from 0 to the highest other than the channel's own;
// for the channel's own the conflict is told in `errorText`.
int CheckStationId(CChannel* channel, const CString& deviceId, const StationRules& rules, CString* errorText);

}  // namespace nx::s7common

// Defines a serial S7 driver's drv_IsDeviceIDValid, drv_IsAddressValid and drv_ParseTagAddress
// from its `Address` type, its `check` and `place` functions, `ownStation` (the channel's own
// station, of the CChannel*), the highest station and the conflict's message in the string
// table of the module that holds `channels`.
#define NX_S7_SERIAL_ADDRESS_HOOKS(Address, check, place, ownStation, maxStation, conflictId, channels) \
  int drv_IsDeviceIDValid(CChannel* channel, const WCHAR*, CString& deviceId, CString* errorText) {     \
    return nx::s7common::CheckStationId(channel, deviceId,                                              \
                                        {.highest = static_cast<std::uint32_t>(maxStation),             \
                                         .channelStation = ownStation(channel),                         \
                                         .module = &(channels),                                         \
                                         .conflictMessage = (conflictId)},                              \
                                        errorText);                                                     \
  }                                                                                                     \
  int drv_IsAddressValid(CDevice*, CString& address, int& dataType, int& access) {                      \
    return nx::s7common::CheckAddressHook<Address>(check, address, dataType, access);                   \
  }                                                                                                     \
  int drv_ParseTagAddress(CScanTag* record) { return nx::s7common::ParseTagAddressHook<Address>(check, place, record); }
