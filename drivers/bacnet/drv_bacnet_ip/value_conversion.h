// Decoded BACnet values as tag values and tag values as BACnet values for writes, with the
// texts of dates, times and time stamps: "ANY" when every field is unspecified (255), "NULL"
// when all are zero (and for a date that cannot be a calendar date), else the system's date
// text or H:MM:SS.hh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/property_table.h"
#include "drivers/protocols/bacnet/values.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::bacnet {

std::string FormatDate(const DateTimeBytes& date);
std::string FormatTime(const DateTimeBytes& time);
std::string FormatDateTime(const DateTimeBytes& date, const DateTimeBytes& time);
// Nothing for a time stamp whose choice is not set.
std::optional<std::string> FormatTimeStamp(const Value& stamp);

// The decoded value into the tag's value; false (the tag unchanged) for a kind no tag takes: an
// octet string, a list, a bit string of more than 32 bits, a constructed value other than a date
// and time or a time stamp, or a text that comes out empty.
bool ConvertToTag(const Value& value, CVariantValue& tag);

// What a write of `written` to a tag sends: a value of the tag's kind (a relinquish tag always
// sends Null), a bit string of `bitCount` bits from a number's bits. Nothing for a kind that is
// not written.
std::optional<Value> ConvertFromTag(ValueKind kind, bool relinquish, std::uint16_t bitCount,
                                    const CVariantValue& written);

}  // namespace nx::bacnet
