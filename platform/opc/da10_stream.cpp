/*
 * Converts OPC DA 1.0 headers and values between memory and their little-endian stream bytes.
 * WriteValue and ReadValue both begin with the fixed VARIANT image, whose type then decides
 * whether a string or an array follows it. ScalarWidth and IsStreamArrayElementType settle that
 * for both directions, so a change to either alters what is written as well as what is accepted.
 * ValueImageSize has to agree with what WriteValue emits, because value offsets depend on sizes.
 * Nothing is kept between calls; the position lives in the reader or writer passed in.
 */
#include "platform/opc/da10_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/com/vartype_info.h"

namespace nx::opc {
namespace {

// Bytes of the VARIANT's data field that a scalar type uses; none for types whose data lies
// elsewhere (strings, arrays, objects, references).
std::optional<std::size_t> ScalarWidth(VARTYPE vt) {
  // A width of 0 still means a scalar, one with no data to carry. The empty optional instead sends
  // ReadValue on to look for a string or an array.
  if (vt == VT_EMPTY || vt == VT_NULL) return 0;
  // Excluded before the lookup, because as array elements both do have a size, although their data
  // is or may hold pointers.
  if (vt == VT_BSTR || vt == VT_VARIANT) return std::nullopt;
  const ULONG size = com::ArrayElementSize(vt);
  return size != 0 ? std::optional<std::size_t>(size) : std::nullopt;
}

// The type must have a width, as the optional is dereferenced without a test. Callers pass only
// types that IsStreamArrayElementType accepts.
std::size_t ElementSize(VARTYPE elementType) { return *ScalarWidth(elementType); }

// Writes `width` bytes from `at` (a value of that width in memory) little-endian.
void WriteUnit(bytes::ByteWriter& out, const void* at, std::size_t width) {
  // Copying through an integer of the same width moves VT_R4, VT_R8 and VT_BOOL as bit patterns,
  // with no numeric conversion and no alignment demand on `at`.
  switch (width) {
    case 1: {
      std::uint8_t v;
      std::memcpy(&v, at, 1);
      out.u8(v);
      break;
    }
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, at, 2);
      out.u16le(v);
      break;
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, at, 4);
      out.u32le(v);
      break;
    }
    case 8: {
      std::uint64_t v;
      std::memcpy(&v, at, 8);
      out.u64le(v);
      break;
    }
    // Width 0 ends here and writes nothing; WriteVariantImage then fills all 8 data bytes with
    // zeros.
    default:
      break;
  }
}

// Reads a little-endian value of `width` bytes into memory at `at`.
bool ReadUnit(bytes::ByteReader& in, void* at, std::size_t width) {
  switch (width) {
    case 0:
      return true;
    case 1: {
      std::uint8_t v;
      if (!in.u8(v)) return false;
      std::memcpy(at, &v, 1);
      return true;
    }
    case 2: {
      std::uint16_t v;
      if (!in.u16le(v)) return false;
      std::memcpy(at, &v, 2);
      return true;
    }
    case 4: {
      std::uint32_t v;
      if (!in.u32le(v)) return false;
      std::memcpy(at, &v, 4);
      return true;
    }
    case 8: {
      std::uint64_t v;
      if (!in.u64le(v)) return false;
      std::memcpy(at, &v, 8);
      return true;
    }
    default:
      return false;
  }
}

void WriteZeros(bytes::ByteWriter& out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out.u8(0);
}

// The array of a value whose elements a stream carries, or null.
const SAFEARRAY* StreamArray(const VARIANT& value) {
  // All flag bits are compared, so VT_ARRAY | VT_I2 (0x2002) passes, while the same type with
  // VT_BYREF (0x6002) leaves 0x6000 and is refused.
  if ((value.vt & ~VT_TYPEMASK) != VT_ARRAY) return nullptr;
  if (!IsStreamArrayElementType(value.vt & VT_TYPEMASK)) return nullptr;
  const SAFEARRAY* array = value.parray;
  // A null array or one of three or more dimensions counts as no stream array, so ValueImageSize
  // and WriteValue both fall back to the image alone.
  return array != nullptr && (array->cDims == 1 || array->cDims == 2) ? array : nullptr;
}

void WriteVariantImage(bytes::ByteWriter& out, const VARIANT& value) {
  out.u16le(value.vt);
  WriteZeros(out, 6);
  const std::size_t width = ScalarWidth(value.vt).value_or(0);
  WriteUnit(out, &value.llVal, width);
  // Pads the data field to 8 bytes whatever the type: a VT_I2 writes 2 bytes and then 6 zeros, a
  // string or array 8 zeros.
  WriteZeros(out, 8 - width);
}

void WriteString(bytes::ByteWriter& out, BSTR text, StringLength length) {
  const UINT characters = SysStringLen(text);
  // For "AB" the length is 4 when counting bytes and 2 when counting characters; the bytes after
  // it are the same.
  out.u32le(length == StringLength::Bytes ? characters * 2 : characters);
  for (UINT i = 0; i < characters; ++i) out.u16le(text[i]);
  out.u16le(0);
}

void WriteArray(bytes::ByteWriter& out, const SAFEARRAY& array, VARTYPE elementType) {
  out.u16le(array.cDims);
  out.u16le(array.fFeatures);
  out.u32le(array.cbElements);
  out.u32le(array.cLocks);
  out.u32le(0);  // the data pointer
  // Bounds go out as the descriptor stores them, last dimension first. ReadArray relies on that
  // order.
  for (USHORT d = 0; d < array.cDims; ++d) {
    out.u32le(array.rgsabound[d].cElements);
    out.i32le(array.rgsabound[d].lLbound);
  }
  const std::size_t size = ElementSize(elementType);
  const auto* data = static_cast<const BYTE*>(array.pvData);
  const std::size_t count = SafeArrayElementCount(array);
  for (std::size_t i = 0; i < count; ++i) WriteUnit(out, data + i * size, size);
}

ValueRead ReadString(bytes::ByteReader& in, VARIANT& value, StringLength length) {
  std::uint32_t declared = 0;
  if (!in.u32le(declared)) return ValueRead::Short;
  value.vt = VT_BSTR;
  value.bstrVal = nullptr;
  if (declared == 0) return ValueRead::Ok;
  const std::size_t bytes = length == StringLength::Bytes ? declared : std::size_t{declared} * 2;
  // The first test keeps the subtraction from wrapping, and the second leaves room for the
  // terminator. With 6 bytes left, a 4-byte string fits and a 5-byte one is Short.
  if (bytes > in.remaining() || in.remaining() - bytes < 2) {
    value.vt = VT_EMPTY;
    return ValueRead::Short;
  }
  std::u16string characters(bytes / 2, u'\0');
  for (char16_t& c : characters) {
    std::uint16_t unit = 0;
    in.u16le(unit);
    c = unit;
  }
  // A declared 5 bytes gives 2 characters, so 1 + 2 = 3 bytes are passed over to reach the end of
  // the image.
  in.skip(bytes % 2 + 2);  // an odd last byte and the terminator
  value.bstrVal = SysAllocStringLen(characters.data(), static_cast<UINT>(characters.size()));
  if (value.bstrVal == nullptr) {
    value.vt = VT_EMPTY;
    return ValueRead::OutOfMemory;
  }
  return ValueRead::Ok;
}

ValueRead ReadArray(bytes::ByteReader& in, VARIANT& value, VARTYPE vt) {
  const VARTYPE elementType = vt & VT_TYPEMASK;
  std::uint16_t dimensions = 0;
  std::uint16_t features = 0;
  std::uint32_t elementSize = 0;
  std::uint32_t locks = 0;
  std::uint32_t pointer = 0;
  // Features, locks and the pointer are read only to move past them; the array created below gets
  // its own.
  if (!in.u16le(dimensions) || !in.u16le(features) || !in.u32le(elementSize) || !in.u32le(locks) ||
      !in.u32le(pointer)) {
    return ValueRead::Short;
  }
  // The limit of two keeps the loop inside `bounds`, and the size match means elementSize cannot
  // be 0 in the division below.
  if (dimensions < 1 || dimensions > 2 || elementSize != ElementSize(elementType)) return ValueRead::Unsupported;
  SAFEARRAYBOUND bounds[2] = {};
  std::uint64_t count = 1;
  for (std::uint16_t d = 0; d < dimensions; ++d) {
    if (!in.u32le(bounds[d].cElements) || !in.i32le(bounds[d].lLbound)) return ValueRead::Short;
    count *= bounds[d].cElements;
  }
  // Dividing avoids an overflowing product: with 10 bytes left and 4-byte elements, 2 fit, so a
  // count of 3 is Short. Passing this test is also why the results of ReadUnit below are not
  // checked.
  if (count > in.remaining() / elementSize) return ValueRead::Short;
  // The image holds the descriptor's bounds, which list the dimensions in reverse order.
  std::reverse(bounds, bounds + dimensions);
  SAFEARRAY* array = SafeArrayCreate(elementType, dimensions, bounds);
  if (array == nullptr) return ValueRead::OutOfMemory;
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  for (std::uint64_t i = 0; i < count; ++i) ReadUnit(in, static_cast<BYTE*>(data) + i * elementSize, elementSize);
  SafeArrayUnaccessData(array);
  // Set only once the array is filled, so the earlier returns leave the value empty, as ReadValue
  // initialised it.
  value.vt = vt;
  value.parray = array;
  return ValueRead::Ok;
}

}  // namespace

void WriteGroupHeader(bytes::ByteWriter& out, const OPCGROUPHEADER& header) {
  out.u32le(header.dwSize);
  out.u32le(header.dwItemCount);
  out.u32le(header.hClientGroup);
  out.u32le(header.dwTransactionID);
  out.i32le(header.hrStatus);
}

// The low half of the time stamp goes first, so its two halves together form one little-endian
// 64-bit number.
void WriteItemHeader(bytes::ByteWriter& out, const OPCITEMHEADER1& header) {
  out.u32le(header.hClient);
  out.u32le(header.dwValueOffset);
  out.u16le(header.wQuality);
  out.u16le(header.wReserved);
  out.u32le(header.ftTimeStampItem.dwLowDateTime);
  out.u32le(header.ftTimeStampItem.dwHighDateTime);
}

void WriteItemHeader(bytes::ByteWriter& out, const OPCITEMHEADER2& header) {
  out.u32le(header.hClient);
  out.u32le(header.dwValueOffset);
  out.u16le(header.wQuality);
  out.u16le(header.wReserved);
}

void WriteGroupHeader(bytes::ByteWriter& out, const OPCGROUPHEADERWRITE& header) {
  out.u32le(header.dwItemCount);
  out.u32le(header.hClientGroup);
  out.u32le(header.dwTransactionID);
  out.i32le(header.hrStatus);
}

void WriteItemHeader(bytes::ByteWriter& out, const OPCITEMHEADERWRITE& header) {
  out.u32le(header.hClient);
  out.i32le(header.dwError);
}

// Taking the whole header at once turns a shortage into a single failure before any field is
// assigned. The other header readers work the same way.
bool ReadGroupHeader(bytes::ByteReader& in, OPCGROUPHEADER& header) {
  bytes::ByteReader r = in.take(kGroupHeaderSize);
  return r && r.u32le(header.dwSize) && r.u32le(header.dwItemCount) && r.u32le(header.hClientGroup) &&
         r.u32le(header.dwTransactionID) && r.i32le(header.hrStatus);
}

bool ReadItemHeader(bytes::ByteReader& in, OPCITEMHEADER1& header) {
  bytes::ByteReader r = in.take(kItemHeaderWithTimeSize);
  return r && r.u32le(header.hClient) && r.u32le(header.dwValueOffset) && r.u16le(header.wQuality) &&
         r.u16le(header.wReserved) && r.u32le(header.ftTimeStampItem.dwLowDateTime) &&
         r.u32le(header.ftTimeStampItem.dwHighDateTime);
}

bool ReadItemHeader(bytes::ByteReader& in, OPCITEMHEADER2& header) {
  bytes::ByteReader r = in.take(kItemHeaderSize);
  return r && r.u32le(header.hClient) && r.u32le(header.dwValueOffset) && r.u16le(header.wQuality) &&
         r.u16le(header.wReserved);
}

bool ReadGroupHeader(bytes::ByteReader& in, OPCGROUPHEADERWRITE& header) {
  bytes::ByteReader r = in.take(kGroupHeaderWriteSize);
  return r && r.u32le(header.dwItemCount) && r.u32le(header.hClientGroup) && r.u32le(header.dwTransactionID) &&
         r.i32le(header.hrStatus);
}

bool ReadItemHeader(bytes::ByteReader& in, OPCITEMHEADERWRITE& header) {
  bytes::ByteReader r = in.take(kItemHeaderWriteSize);
  return r && r.u32le(header.hClient) && r.i32le(header.dwError);
}

bool IsStreamArrayElementType(VARTYPE elementType) {
  switch (elementType) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

// Follows the same branches as WriteValue and must change with it. "AB" takes 16 + 4 + 4 + 2 = 26
// bytes; a one-dimensional array of three VT_I2 takes 16 + 24 + 6 = 46.
std::size_t ValueImageSize(const VARIANT& value) {
  if (value.vt == VT_BSTR) return kVariantImageSize + 4 + std::size_t{SysStringLen(value.bstrVal)} * 2 + 2;
  if (const SAFEARRAY* array = StreamArray(value)) {
    return kVariantImageSize + ArrayDescriptorSize(array->cDims) +
           SafeArrayElementCount(*array) * ElementSize(value.vt & VT_TYPEMASK);
  }
  return kVariantImageSize;
}

void WriteValue(bytes::ByteWriter& out, const VARIANT& value, StringLength length) {
  WriteVariantImage(out, value);
  if (value.vt == VT_BSTR) {
    WriteString(out, value.bstrVal, length);
  } else if (const SAFEARRAY* array = StreamArray(value)) {
    WriteArray(out, *array, value.vt & VT_TYPEMASK);
  }
}

ValueRead ReadValue(bytes::ByteReader& in, VARIANT& value, StringLength length) {
  VariantInit(&value);
  bytes::ByteReader image = in.take(kVariantImageSize);
  std::uint16_t vt = 0;
  if (!image || !image.u16le(vt) || !image.skip(6)) return ValueRead::Short;
  if (const auto width = ScalarWidth(vt)) {
    // After the type and reserved words, 8 bytes of the image remain, enough for any width
    // ReadUnit handles.
    ReadUnit(image, &value.llVal, *width);
    value.vt = vt;
    return ValueRead::Ok;
  }
  if (vt == VT_BSTR) return ReadString(in, value, length);
  if ((vt & ~VT_TYPEMASK) == VT_ARRAY && IsStreamArrayElementType(vt & VT_TYPEMASK)) {
    return ReadArray(in, value, vt);
  }
  // Only the 16-byte image has been consumed here, and the value stays empty.
  return ValueRead::Unsupported;
}

}  // namespace nx::opc
