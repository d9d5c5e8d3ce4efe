/*
 * Turns a scan tag's stored fields into the selector, offset and length of a request, and a write
 * value into its bytes. Reads take the word selector and writes the access selector. Strings and
 * arrays become block writes, and other types carry at most four bytes. Everything rests on the
 * fields PlaceGeSerialTag stored, so a record must be placed first.
 */
#include "drivers/ge/common/serial/serial_requests.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/ansi.h"

namespace nx::ge {
namespace {

constexpr kit::WordOrder kLowByteFirst{.highByteFirst = false, .lowWordFirst = true};
constexpr int kBitsPerByte = 8;

// Negative values become 0, and values above 65535 keep their low 16 bits.
std::uint16_t Unit16(int value) { return static_cast<std::uint16_t>(std::max(0, value)); }

// Where a single value or an array starts: its byte of discrete memory, or its register.
std::uint16_t StartOf(const GeSerialScanFields& f) { return Unit16(f.discrete ? f.offset / kBitsPerByte : f.offset); }

// A span of `bytes` bytes: that many bytes of discrete memory, half as many registers.
std::uint16_t LengthOf(const GeSerialScanFields& f, int bytes) { return Unit16(f.discrete ? bytes : bytes / 2); }

// Refuses an empty array, a missing buffer, or a value holding fewer bytes than the record's data
// size, so the copy below cannot read past the value's end.
std::optional<GeSerialWrite> ArrayWrite(const CScanTag& record, const GeSerialScanFields& f) {
  auto& value = const_cast<CVariantValue&>(record.writeValue);
  const auto* data = static_cast<const std::uint8_t*>(value.GetDataPtr());
  const auto size = static_cast<std::size_t>(std::max(0, record.dataSize));
  if (data == nullptr || value.GetDataSize() < size || size == 0) return std::nullopt;
  return GeSerialWrite{.span = {.selector = static_cast<std::uint8_t>(f.accessSelector),
                                .offset = StartOf(f),
                                .length = LengthOf(f, record.dataSize)},
                       .data = std::vector<std::uint8_t>(data, data + size),
                       .block = true};
}

}  // namespace

GeSerialSpan GeSerialReadSpan(const CScanTag& record) {
  const GeSerialScanFields& f = FieldsOf(record);
  const auto selector = static_cast<std::uint8_t>(f.wordSelector);
  if (record.flags.blockRecord) {
    // The low 16 bits of the key are the block's start, and record.offset counts bytes from there.
    // In word memory a start of 64 and an offset of 10 give register 64 + 10 / 2 = 69; in discrete
    // memory the offset is added unhalved.
    const auto base = static_cast<int>(record.blockKey1 & 0xFFFF);
    const int start = f.discrete ? record.offset : record.offset / 2;
    return {.selector = selector, .offset = Unit16(base + start), .length = LengthOf(f, record.dataSize)};
  }
  return {.selector = selector, .offset = StartOf(f), .length = LengthOf(f, record.dataSize)};
}

std::vector<std::uint8_t> GeTextBytes(const VARIANT& value, std::size_t length, bool highByteFirst) {
  const std::u16string text = value.vt == VT_BSTR && value.bstrVal != nullptr ? std::u16string(value.bstrVal) : u"";
  std::string ansi = text::Utf16ToAnsi(text);
  // The limit applies after conversion, so it counts 8-bit bytes and not UTF-16 units.
  if (ansi.size() > length) ansi.resize(length);
  std::vector<std::uint8_t> bytes(ansi.begin(), ansi.end());
  if (bytes.size() < length) {
    // The 0 ends the text for DecodeGeSerialString, so older characters left in later registers
    // are not read back as part of it. With a length of 10, "ABC" becomes A B C 0, and "AB"
    // becomes A B 0 0, each filling two registers.
    bytes.push_back(0);
    if (bytes.size() % 2 != 0) bytes.push_back(0);
  }
  if (highByteFirst) {
    // After the swap A B C 0 goes out as B A 0 C. The padding has to come first, so that the
    // terminator is swapped along with its neighbour.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  return bytes;
}

std::vector<std::uint8_t> GeSerialStringBytes(const CScanTag& record) {
  return GeTextBytes(record.writeValue, static_cast<std::size_t>(std::max(0, record.dataSize)),
                     FieldsOf(record).highByteFirst);
}

std::optional<GeSerialWrite> GeSerialWriteOf(const CScanTag& record) {
  const GeSerialScanFields& f = FieldsOf(record);
  const auto selector = static_cast<std::uint8_t>(f.accessSelector);
  if (record.flags.isArray) return ArrayWrite(record, f);
  if (f.memoryType == kGeRString) {
    std::vector<std::uint8_t> bytes = GeSerialStringBytes(record);
    // Counts registers, two bytes each.
    const auto length = static_cast<std::uint16_t>(bytes.size() / 2);
    return GeSerialWrite{.span = {.selector = selector, .offset = Unit16(f.offset), .length = length},
                         .data = std::move(bytes),
                         .block = true};
  }
  const auto type = static_cast<DATATYPE>(record.dataType);
  const CVariantValue& value = record.writeValue;
  switch (type) {
    case DATATYPE_BOOLEAN:
      // Here the offset goes out undivided, since a Boolean is addressed by its bit. The data byte
      // holds the bit in its own position: a mask of 0x20 sends 0x20 for true and 0 for false.
      return GeSerialWrite{.span = {.selector = selector, .offset = Unit16(f.offset), .length = 1},
                           .data = {static_cast<std::uint8_t>(value.GetBool() ? record.bitMask : 0)}};
    case DATATYPE_BYTE:
    case DATATYPE_CHAR:
      return GeSerialWrite{.span = {.selector = selector, .offset = StartOf(f), .length = 1},
                           .data = {value.GetByte()}};
    default:
      break;
  }
  const std::size_t bytes = kit::RegisterValueBytes(type);
  // The wire buffer holds four bytes, so wider types, and those with no register size, have no
  // write.
  if (bytes == 0 || bytes > 4) return std::nullopt;
  std::array<std::uint8_t, 4> wire{};
  if (!kit::EncodeRegisterValue(type, value, kLowByteFirst, wire)) return std::nullopt;
  // A four-byte value spans two registers in word memory but counts as four bytes in discrete
  // memory.
  return GeSerialWrite{
      .span = {.selector = selector, .offset = StartOf(f), .length = LengthOf(f, static_cast<int>(bytes))},
      .data = std::vector<std::uint8_t>(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(bytes))};
}

}  // namespace nx::ge
