// The BACnet fields of a scan tag, filled from its address when the tag joins the scan, and the
// tag's values: a read result stored into the tag (or, for a part of a property, into the
// device's shared property values), the value a write sends, and a part's value taken from the
// shared values after its property was read.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/bacnet/drv_bacnet_ip/addresses.h"
#include "drivers/bacnet/drv_bacnet_ip/mem_map.h"
#include "drivers/protocols/bacnet/values.h"
#include "drivers/vallib_3/scan/scan_tag.h"

class CDevice;

namespace nx::bacnet {

struct BacnetTagFields {
  std::int32_t objectType = 0;
  std::int32_t instance = 0;
  std::int32_t property = 0;
  ValueKind kind = ValueKind::None;
  std::uint16_t bitCount = 0;
  std::uint16_t element = 0;
  std::uint8_t subField = 0;
  bool relinquish = false;
  bool servedByCov = false;
  bool covProperty = false;  // a subscription covers the whole object
  bool prioritySlot = false;
  bool partOfProperty = false;  // over the device's shared property values
  bool blockMember = false;     // a part read in its property's block (not served by COV)
  // The last request failed; an error of a failure episode is logged once.
  bool lastFailed = false;
  bool mayLog = true;
  std::uint8_t errorClass = 0;
  std::uint8_t errorCode = 0;

  std::uint64_t Key() const { return PropertyKey(objectType, instance, property); }
  PropertyPart Part() const { return {.kind = kind, .subField = subField, .element = element}; }
};

// The device's shared property values; null for a device without BACnet settings.
MemMap* DeviceValues(CDevice* device);

// Fills the record's fields from its tag's address; a part of a property joins the device's
// shared values and, unless COV serves it, its property's block. False for an address that is
// not valid (logged with the device's name), leaving nothing behind.
bool ParseTagAddress(CScanTag& record);
// Lets go of the record's shared value.
void ReleaseTagAddress(CScanTag& record);

// A read result for the record: a block record updates the device's shared values, any other
// record takes the value itself. False when the value does not fit.
bool StoreReadValue(CScanTag& record, const Value& decoded);
// What a write of `written` sends: a part of a property sends the whole property with the part
// changed (nothing before the property was read); any other tag its own value.
std::optional<Value> MakeWriteValue(const CScanTag& record, const CVariantValue& written);
// A member's value from its property's shared value, once that was read.
bool MemMapRead(CScanTag& record);

}  // namespace nx::bacnet
