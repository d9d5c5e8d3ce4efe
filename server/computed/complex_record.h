// The packed record a complex tag delivers: its elements' item IDs and last samples, as a
// byte array that clients copy and free like any other value. Little-endian:
//
//   element count                          32-bit unsigned
//   per element, in the tag's order:
//     item ID                              32-bit character count, UTF-16 characters
//     value                                16 bytes: 16-bit VARTYPE, three 16-bit zeros, and
//                                          8 bytes holding the scalar (low bytes first; zero
//                                          for a string or any non-scalar type)
//     text, for a VT_BSTR value only       32-bit character count, UTF-16 characters
//     quality                              16-bit
//     time stamp                           FILETIME: low then high 32 bits
#pragma once

#include <cstdint>
#include <vector>

class CComplexTagElement;
class CValue;

namespace nx::computed {

std::vector<std::uint8_t> PackComplexRecord(const std::vector<const CComplexTagElement*>& elements);

// The record as a value of type VT_ARRAY | VT_UI1; false (and the value empty) when the
// array cannot be made.
bool ComplexRecordValue(const std::vector<std::uint8_t>& record, CValue& value);

}  // namespace nx::computed
