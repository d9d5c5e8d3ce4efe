/*
 * Converts between the bytes of a controller symbol and a tag's value, and works out which of
 * those bytes a tag's indices pick. CheckElement and PlaceByteString parse the declared type name
 * and store the result in the tag's elementPosition and elementSize, so the indices and symbolSize
 * must be set before either is called. ElementByteCount and DecodeValue then rely on those fields.
 * DecodeValue expects bytes from the symbol's start and skips to the tag's window, while
 * EncodeValue puts the value at the start of its buffer. Both change the value according to the
 * record's data type and swap the halves of a REAL for BC/BX models.
 */
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/tags/addresses.h"
#include "drivers/twincat_optilogic/adsdrv/tags/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/bytes/byte_order.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

struct IecName {
  std::string_view name;
  DATATYPE type;
};

// Names are compared exactly and with letter case. STRING is absent because MapIecType matches it
// by prefix before it searches here, which lets a declared length follow the name.
constexpr IecName kIecNames[] = {
    {"BOOL", DATATYPE_BOOLEAN}, {"SINT", DATATYPE_CHAR},   {"BYTE", DATATYPE_BYTE},   {"USINT", DATATYPE_BYTE},
    {"UINT8", DATATYPE_BYTE},   {"INT", DATATYPE_SHORT},   {"INT16", DATATYPE_SHORT}, {"WORD", DATATYPE_WORD},
    {"UINT", DATATYPE_WORD},    {"UINT16", DATATYPE_WORD}, {"DINT", DATATYPE_LONG},   {"DWORD", DATATYPE_DWORD},
    {"UDINT", DATATYPE_DWORD},  {"TIME", DATATYPE_DWORD},  {"REAL", DATATYPE_FLOAT},  {"LREAL", DATATYPE_DOUBLE},
};

constexpr std::string_view kStringType = "STRING";

bool IsBcBx(const AdsTagFields& fields) { return fields.modelIndex == kModelBcBx; }

// The two 16-bit halves of a REAL in the order a BC/BX controller keeps them.
std::uint32_t SwapHalves(std::uint32_t bits) { return (bits >> 16) | (bits << 16); }

// The bytes a value of the tag's type takes at its element, from the symbol's first byte:
// where it starts and how many there are.
struct Window {
  std::size_t at = 0;
  std::size_t size = 0;
};

Window ValueWindow(const CScanTag& record, const AdsTagFields& fields) {
  const std::size_t position = fields.elementPosition >= 0 ? static_cast<std::size_t>(fields.elementPosition) : 0;
  switch (record.dataType) {
    case DATATYPE_STRING: {
      // Only the TwinCAT PLC model reads a string from an offset; for other models the window
      // starts at the symbol's first byte. An unset stringLength of -1 is raised to 0, since the
      // cast to size_t would otherwise give a huge size.
      const bool slice = fields.elementPosition >= 1 && fields.modelIndex == kModelTwinCatPlc;
      return {slice ? position : 0, static_cast<std::size_t>(std::max(fields.stringLength, 0))};
    }
    case DATATYPE_BOOLEAN:
      return {0, record.flags.bitAddressed ? 4u : 1u};
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return {position, 1};
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      // elementPosition counts elements for numeric types, so it is scaled by the type's width:
      // element 3 of an INT array starts at byte 6. For strings it is already a byte offset.
      return {position * 2, 2};
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_FLOAT:
      return {position * 4, 4};
    case DATATYPE_DOUBLE:
      return {position * 8, 8};
    default:
      return {};
  }
}

// The start is tested first so that the subtraction cannot wrap below zero. With at 6, size 4 and
// 8 bytes available, 4 is compared with 2 and the window is refused.
bool Fits(const Window& window, std::size_t size) { return window.at <= size && window.size <= size - window.at; }

template <typename T>
T Load(const std::uint8_t* at) {
  return bytes::LoadUnsigned<bytes::ByteOrder::Little, T>(at);
}

template <typename T>
void Store(T value, std::uint8_t* at) {
  bytes::StoreUnsigned<bytes::ByteOrder::Little>(value, at);
}

// The lower and upper bounds of an array type's dimensions, "ARRAY [l..u,l..u] OF T".
struct Bounds {
  int lower = 0;
  int upper = 0;
};

// Reads a decimal number, with an optional minus, from the front of the text and drops it together
// with the spaces on both sides, so the caller sees the next separator at once. A number that is
// missing or too large for int returns false and leaves value as it was.
bool ReadNumber(std::string_view& text, int& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return true;
}

// Up to three dimensions; nothing when the bounds do not read.
std::optional<std::vector<Bounds>> ArrayBounds(std::string_view typeName) {
  // "ARRAY [0..3,1..2] OF INT" gives {0,3} and {1,2}. A returned list holds at least one
  // dimension, which PlaceByteString counts on when it calls front().
  const std::size_t open = typeName.find('[');
  const std::size_t close = typeName.find(']', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
  std::string_view text = typeName.substr(open + 1, close - open - 1);
  std::vector<Bounds> dimensions;
  while (dimensions.size() < 3) {
    Bounds bounds;
    if (!ReadNumber(text, bounds.lower) || !text.starts_with("..")) return std::nullopt;
    text.remove_prefix(2);
    if (!ReadNumber(text, bounds.upper) || bounds.upper < bounds.lower) return std::nullopt;
    dimensions.push_back(bounds);
    if (text.empty()) return dimensions;
    if (text.front() != ',') return std::nullopt;
    text.remove_prefix(1);
  }
  // Reached when a comma follows the third dimension, so a type with four or more is refused as a
  // whole and not cut to three.
  return std::nullopt;
}

}  // namespace

std::optional<DATATYPE> MapIecType(std::string_view typeName) {
  if (typeName.starts_with(kStringType)) return DATATYPE_STRING;
  for (const IecName& entry : kIecNames) {
    if (entry.name == typeName) return entry.type;
  }
  return std::nullopt;
}

bool IsBooleanTag(const CScanTag& record) {
  return record.dataType == DATATYPE_BOOLEAN || record.dataType == DATATYPE_BOOLEAN + 20;
}

// A Boolean has a data size of 2 in the tag but takes one byte in the controller, hence the
// halving.
int TagValueBytes(const CScanTag& record) { return IsBooleanTag(record) ? record.dataSize / 2 : record.dataSize; }

int ElementByteCount(const CScanTag& record) {
  const AdsTagFields& fields = TagFields<AdsTagFields>(record);
  // elementSize holds the end of the element counted from the symbol's first byte, not its width.
  // For element 3 of an INT array it is 8, which covers the whole stretch DecodeValue needs to
  // reach that element.
  if (fields.elementPosition != -1) return fields.elementSize;
  if (record.flags.bitAddressed) return fields.symbolSize;
  if (record.dataType == DATATYPE_BOOLEAN) return record.dataSize / 2;
  return record.dataSize;
}

bool CheckElement(CScanTag& record, std::string_view typeName) {
  AdsTagFields& fields = TagFields<AdsTagFields>(record);
  const long long symbolSize = fields.symbolSize;
  if (typeName.find('[') == std::string_view::npos) {
    if (!typeName.starts_with(kStringType) || fields.index1 < 0) return false;
    // The comparison is >= because the symbol's last byte is kept for the terminating zero. In a
    // STRING(80) symbol of 81 bytes, index 0 with length 80 passes (80 < 81), but index 1 with the
    // same length does not.
    if (static_cast<long long>(fields.index1) + record.dataSize >= symbolSize) return false;
    fields.elementPosition = fields.index1;
    fields.elementSize = fields.index1 + record.dataSize;
    return true;
  }
  const std::optional<std::vector<Bounds>> dimensions = ArrayBounds(typeName);
  if (!dimensions) return false;
  const std::array<int, 3> indices = {fields.index1, fields.index2, fields.index3};
  long long element = 0;
  for (std::size_t i = 0; i < dimensions->size(); ++i) {
    const Bounds& bounds = (*dimensions)[i];
    if (indices[i] < bounds.lower || indices[i] > bounds.upper) return false;
    // Flattens the indices with the last one running fastest. For bounds [0..3,1..2] and indices
    // 2,1 the first pass gives 2 and the second 2 * 2 + 0 = 4.
    element = element * (static_cast<long long>(bounds.upper) - bounds.lower + 1) + (indices[i] - bounds.lower);
    // An element takes at least one byte, so a position beyond symbolSize cannot fit. Leaving here
    // also keeps the product of the next pass within long long, and refuses a symbolSize still at
    // -1.
    if (element > symbolSize) return false;
  }
  const long long bytes = record.dataType == DATATYPE_BOOLEAN ? record.dataSize / 2 : record.dataSize;
  const long long offset = element * bytes;
  // The element may end exactly at the symbol's end. Element 4 of a 16-byte INT array has offset 8
  // and end 10, so it fits; element 8 would end at 18 and is refused.
  if (bytes <= 0 || offset + bytes > symbolSize) return false;
  // Strings are placed by byte, other types by element of their own width.
  fields.elementPosition = static_cast<std::int32_t>(record.dataType == DATATYPE_STRING ? offset : element);
  fields.elementSize = static_cast<std::int32_t>(offset + bytes);
  return true;
}

int StringTypeLength(std::string_view typeName) {
  int length = 0;
  // The cut is limited to the name's own length because substr throws when it starts past the end.
  // What remains of "STRING(20)" is "(20)", which yields 20; a missing or unreadable length gives
  // the default.
  std::string_view rest = typeName.substr(std::min(typeName.size(), kStringType.size()));
  if (!rest.starts_with('(')) return kDefaultStringLength;
  rest.remove_prefix(1);
  return ReadNumber(rest, length) && rest.starts_with(')') ? length : kDefaultStringLength;
}

bool PlaceByteString(CScanTag& record, std::string_view arrayType) {
  AdsTagFields& fields = TagFields<AdsTagFields>(record);
  const std::optional<std::vector<Bounds>> dimensions = ArrayBounds(arrayType);
  if (!dimensions || fields.index1 < dimensions->front().lower || fields.index1 > dimensions->front().upper) {
    return false;
  }
  // Elements are one byte wide, so the distance from the lower bound is also the byte offset. For
  // ARRAY [1..100] OF BYTE, index 11 and length 20 give position 10 and end 30. Only the first
  // dimension is used, and no byte is kept for a terminating zero.
  const long long position = static_cast<long long>(fields.index1) - dimensions->front().lower;
  if (position + record.dataSize > fields.symbolSize) return false;
  fields.elementPosition = static_cast<std::int32_t>(position);
  fields.elementSize = static_cast<std::int32_t>(position + record.dataSize);
  return true;
}

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> bytes) {
  const AdsTagFields& fields = TagFields<AdsTagFields>(record);
  const Window window = ValueWindow(record, fields);
  // Checked before the value is touched, so a short reply leaves the earlier value in place. A
  // type without a case has an empty window, passes this test and returns true with the value
  // unchanged.
  if (!Fits(window, bytes.size())) return false;
  const std::uint8_t* at = bytes.data() + window.at;
  CVariantValue& value = record.value;
  switch (record.dataType) {
    case DATATYPE_STRING: {
      // The text ends at the first zero, or at the end of the window when the controller filled
      // all of it.
      const std::size_t length = std::find(at, at + window.size, std::uint8_t{0}) - at;
      const std::u16string text = text::AnsiToUtf16(std::string(reinterpret_cast<const char*>(at), length));
      value.SetString(text.c_str());
      break;
    }
    case DATATYPE_BOOLEAN:
      // A bit-addressed Boolean is tested in a 32-bit word, so four bytes must be present; a plain
      // one is true for any nonzero byte.
      value.SetBool(record.flags.bitAddressed ? (Load<std::uint32_t>(at) & record.bitMask) != 0 : at[0] != 0);
      break;
    case DATATYPE_CHAR:
      value.SetChar(static_cast<std::int8_t>(at[0]));
      break;
    case DATATYPE_BYTE:
      value.SetByte(at[0]);
      break;
    case DATATYPE_SHORT:
      value.SetShort(static_cast<SHORT>(Load<std::uint16_t>(at)));
      break;
    case DATATYPE_WORD:
      value.SetWord(Load<std::uint16_t>(at));
      break;
    case DATATYPE_LONG:
      value.SetLong(static_cast<LONG>(Load<std::uint32_t>(at)));
      break;
    case DATATYPE_DWORD:
      value.SetDWord(Load<std::uint32_t>(at));
      break;
    case DATATYPE_FLOAT: {
      const std::uint32_t bits = Load<std::uint32_t>(at);
      value.SetFloat(FloatFromBits(IsBcBx(fields) ? SwapHalves(bits) : bits));
      break;
    }
    case DATATYPE_DOUBLE:
      value.SetDouble(DoubleFromBits(Load<std::uint64_t>(at)));
      break;
    default:
      break;
  }
  return true;
}

bool EncodeValue(const CScanTag& record, std::span<std::uint8_t> buffer) {
  const AdsTagFields& fields = TagFields<AdsTagFields>(record);
  const CVariantValue& value = record.writeValue;
  std::uint8_t* at = buffer.data();
  // Strings need no minimum here because the copy below is cut to whatever room the buffer has.
  const std::size_t needed = record.dataType == DATATYPE_STRING ? 0 : ValueWindow(record, fields).size;
  if (buffer.size() < needed) return false;
  switch (record.dataType) {
    case DATATYPE_STRING: {
      const std::string text = value.vt == VT_BSTR && value.bstrVal != nullptr
                                   ? text::Utf16ToAnsi(std::u16string_view(value.bstrVal))
                                   : std::string();
      const std::size_t room = std::min(buffer.size(), static_cast<std::size_t>(std::max(record.dataSize, 0)));
      const std::size_t length = std::min(text.size(), room);
      std::memcpy(at, text.data(), length);
      // A terminating zero is written only if the text leaves room. "AB" with a data size of 5
      // sets three bytes and keeps the other two; a text of five or more characters fills all five
      // with no zero.
      if (length < room) at[length] = 0;
      break;
    }
    case DATATYPE_BOOLEAN:
      if (record.flags.bitAddressed) {
        // Changes one bit and keeps the rest, so the buffer must already hold the symbol's current
        // word. With mask 8, the word 5 becomes 13 when the bit is set and stays 5 when it is
        // cleared.
        const std::uint32_t word = Load<std::uint32_t>(at);
        Store<std::uint32_t>(value.GetBool() ? word | record.bitMask : word & ~record.bitMask, at);
      } else {
        at[0] = value.GetBool() ? 1 : 0;
      }
      break;
    case DATATYPE_CHAR:
      at[0] = static_cast<std::uint8_t>(value.GetChar());
      break;
    case DATATYPE_BYTE:
      at[0] = value.GetByte();
      break;
    case DATATYPE_SHORT:
      Store<std::uint16_t>(static_cast<std::uint16_t>(value.GetShort()), at);
      break;
    case DATATYPE_WORD:
      Store<std::uint16_t>(value.GetWord(), at);
      break;
    case DATATYPE_LONG:
      Store<std::uint32_t>(static_cast<std::uint32_t>(value.GetLong()), at);
      break;
    case DATATYPE_DWORD:
      Store<std::uint32_t>(value.GetDWord(), at);
      break;
    case DATATYPE_FLOAT: {
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(value.GetFloat());
      // The same swap serves both directions because applying it twice restores the bits: 1.0 is
      // 0x3F800000 and goes out as 0x00003F80.
      Store<std::uint32_t>(IsBcBx(fields) ? SwapHalves(bits) : bits, at);
      break;
    }
    case DATATYPE_DOUBLE:
      Store<std::uint64_t>(std::bit_cast<std::uint64_t>(value.GetDouble()), at);
      break;
    default:
      break;
  }
  return true;
}

float FloatFromBits(std::uint32_t bits) {
  // Bits 23 to 30 are the exponent. 1.0 has 127 there and passes through, while infinity,
  // 0x7F800000, has 255 and becomes 0. Negative zero also comes out as plain 0.
  const std::uint32_t exponent = (bits >> 23) & 0xFF;
  return exponent == 0 || exponent == 0xFF ? 0.0f : std::bit_cast<float>(bits);
}

double DoubleFromBits(std::uint64_t bits) {
  // The exponent of a double is the 11 bits from bit 52; 1.0 has 1023 there.
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  return exponent == 0 || exponent == 0x7FF ? 0.0 : std::bit_cast<double>(bits);
}

}  // namespace nx::adsdrv
