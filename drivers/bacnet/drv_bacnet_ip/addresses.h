// Tag addresses: one property of one object ("<Obj Type>.<Obj Inst>.<Prop ID>"), optionally a
// named part of it (".<Sub-Prop>": a bit of a status or limit bit string, the type or instance
// of an object identifier), one priority-array slot ("[1]" to "[16]"), and the modifiers COV
// and RELINQUISH after one blank. Names match in any case and are written back in the tables'
// spelling. The result codes are the framework's address codes (Result).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/property_table.h"

namespace nx::bacnet {

enum class AddressResult : std::int32_t {
  Valid = 0,
  Syntax = 1,          // 2004
  DataType = 2,        // 2005
  ReadOnly = 3,        // 2006
  OutOfRange = 5,      // 2008: instance above 4194303, or a property the object type lacks
  NoArraySupport = 8,  // 2014: an index on anything but the priority array
};

inline constexpr std::uint8_t kNoSubField = 255;
inline constexpr std::uint16_t kWholeBitString = 255;
inline constexpr std::int32_t kAccessDefault = -1;

struct ParsedAddress {
  std::int32_t objectType = -1;
  std::int32_t instance = -1;
  std::int32_t property = -1;
  std::u16string subProperty;  // as written, then in the table's spelling
  std::int32_t index = -1;
  bool covModifier = false;
  bool covProperty = false;  // the table marks the property for COV
  bool relinquish = false;
  ValueKind kind = ValueKind::None;
  bool hasSubField = false;  // a bit, an identifier part or a priority-array slot
  std::uint8_t subFieldNumber = kNoSubField;
  bool priorityArraySlot = false;
  std::uint16_t bitCount = 0;  // 4 StatusFlags, 2 LimitEnable, 3 EventTransitionBits, 16 priority array
  std::uint16_t element = 0;   // the bit, kWholeBitString, or the slot 1 to 16
};

// Reads the text: Syntax for bad characters or unknown names, OutOfRange for an instance above
// 4194303.
AddressResult ParseAddress(std::u16string_view text, ParsedAddress& out);
// Checks the parsed address against the property table and completes it; a data type or access
// of Default (-1) becomes the property's own.
AddressResult ValidateAddress(std::int32_t& dataType, std::int32_t& access, ParsedAddress& address);
// The address in the tables' spelling, such as AnalogOutput.7.StatusFlags.Fault.
std::u16string NormalizeAddress(const ParsedAddress& address);

// The whole check of an address a user typed; on Valid the text is its normal form.
AddressResult CheckAddress(std::u16string& text, std::int32_t& dataType, std::int32_t& access);

// What a tag of the address keeps for its requests.
struct TagAddress {
  ParsedAddress address;
  bool servedByCov = false;  // the device uses COV and the tag asks for it or its property is a COV property
  // A part of a property (a bit, an identifier's half, a priority-array slot): its write sends
  // the property's last value with the part changed.
  bool partOfProperty = false;
  bool blockMember = false;  // a part of a property read once for every tag of that property
};
TagAddress MakeTagAddress(const ParsedAddress& address, CovMode covMode);

}  // namespace nx::bacnet
