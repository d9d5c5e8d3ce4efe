// The byte images of the OPC DA 1.0 data streams, written and read field by field
// (little-endian, 32-bit fields) in the published layout:
//
//   data stream:   OPCGROUPHEADER (20 bytes), one item header per item (OPCITEMHEADER1 of 20
//                  bytes with a time stamp, OPCITEMHEADER2 of 12 without), then the values,
//                  each at the offset its item header names;
//   write stream:  OPCGROUPHEADERWRITE (16 bytes), one OPCITEMHEADERWRITE (8 bytes) per item.
//
// A value image is the 16-byte VARIANT (type, three reserved words, 8 data bytes), followed
// for VT_BSTR by a 32-bit length, the characters and a 2-byte terminator, and for a one- or
// two-dimensional array of VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_R4, VT_R8 or VT_BOOL
// by the array descriptor (dimension count, features, element size, locks, a 32-bit data
// pointer written as 0, one 8-byte bound per dimension) and the elements. Any other value is
// the VARIANT image alone. Data bytes that would hold a pointer are written as zeros: no
// address leaves the process, and none read from a stream is ever followed.
#pragma once

#include <cstddef>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"

namespace nx::opc {

inline constexpr std::size_t kGroupHeaderSize = 20;
inline constexpr std::size_t kItemHeaderWithTimeSize = 20;
inline constexpr std::size_t kItemHeaderSize = 12;
inline constexpr std::size_t kGroupHeaderWriteSize = 16;
inline constexpr std::size_t kItemHeaderWriteSize = 8;
inline constexpr std::size_t kVariantImageSize = 16;
constexpr std::size_t ArrayDescriptorSize(std::size_t dimensions) { return 16 + 8 * dimensions; }

void WriteGroupHeader(bytes::ByteWriter& out, const OPCGROUPHEADER& header);
void WriteItemHeader(bytes::ByteWriter& out, const OPCITEMHEADER1& header);
void WriteItemHeader(bytes::ByteWriter& out, const OPCITEMHEADER2& header);
void WriteGroupHeader(bytes::ByteWriter& out, const OPCGROUPHEADERWRITE& header);
void WriteItemHeader(bytes::ByteWriter& out, const OPCITEMHEADERWRITE& header);

// False, with nothing consumed, when the reader holds too few bytes.
bool ReadGroupHeader(bytes::ByteReader& in, OPCGROUPHEADER& header);
bool ReadItemHeader(bytes::ByteReader& in, OPCITEMHEADER1& header);
bool ReadItemHeader(bytes::ByteReader& in, OPCITEMHEADER2& header);
bool ReadGroupHeader(bytes::ByteReader& in, OPCGROUPHEADERWRITE& header);
bool ReadItemHeader(bytes::ByteReader& in, OPCITEMHEADERWRITE& header);

// What the 32-bit length before a string's characters counts. The server's streams count
// bytes; the client reads a count of characters.
enum class StringLength { Bytes, Characters };

// True for the element types whose arrays carry their elements in a stream.
bool IsStreamArrayElementType(VARTYPE elementType);

// The bytes the value's image takes.
std::size_t ValueImageSize(const VARIANT& value);
void WriteValue(bytes::ByteWriter& out, const VARIANT& value, StringLength length);

enum class ValueRead {
  Ok,
  Short,        // the image runs past the end of the bytes
  Unsupported,  // a type whose data the stream does not carry, or a malformed descriptor
  OutOfMemory,  // the string or array could not be allocated
};
// Reads one value image into `value` (made empty first; the caller clears it after use). A
// string of length 0 is a null BSTR, read without its terminator. An array's element data must
// be wholly present: its size is checked against the bytes left before anything is allocated.
ValueRead ReadValue(bytes::ByteReader& in, VARIANT& value, StringLength length);

}  // namespace nx::opc
