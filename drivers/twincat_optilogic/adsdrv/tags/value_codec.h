// IEC 61131-3 types and values of the ADS driver: the server data type of a declared type
// name, the bytes a tag transfers, the element or slice of a declared type a tag names, and
// the conversion between the controller's little-endian bytes and the tag's value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/values/datatype.h"

class CScanTag;

namespace nx::adsdrv {

// The server data type of an IEC type name (exact, but any name starting with "STRING" is a
// String); nothing for structures, arrays and the types the driver does not transfer.
std::optional<DATATYPE> MapIecType(std::string_view typeName);

// The bytes a read or write of the tag transfers.
int ElementByteCount(const CScanTag& record);
// A Boolean or Boolean array tag.
bool IsBooleanTag(const CScanTag& record);
// The bytes of the tag's own value (of an element or slice alone): its data size, halved for
// Boolean tags.
int TagValueBytes(const CScanTag& record);

// Whether the tag's indices (or string slice) name an element inside a symbol of the declared
// type; on success the element's position and end are set in the tag's fields.
bool CheckElement(CScanTag& record, std::string_view typeName);

// The n of a "STRING(n)" type name; 80 for "STRING".
int StringTypeLength(std::string_view typeName);

// A String tag over an array of 8-bit elements: the string starts at the element of the tag's
// first index and takes the tag's length; false when it does not lie within the array.
bool PlaceByteString(CScanTag& record, std::string_view arrayType);

// The controller's bytes of the symbol (from its first byte) into the tag's read value;
// fewer bytes than the tag's element leave the value as it was and return false.
bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> bytes);
// The tag's write value into the buffer the symbol's bytes go out from; a buffer too short
// for the tag's element returns false and is left unchanged.
bool EncodeValue(const CScanTag& record, std::span<std::uint8_t> buffer);

// IEEE values whose exponent bits are all zero (zero, denormals) or all one (infinities, NaN)
// read as 0.
float FloatFromBits(std::uint32_t bits);
double DoubleFromBits(std::uint64_t bits);

}  // namespace nx::adsdrv
