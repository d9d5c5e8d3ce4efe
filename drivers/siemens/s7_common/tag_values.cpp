/*
 * Moves values between scan records and S7 bytes in both directions. EntryOf describes a record
 * for a job and encodes a write's value; StoreRead takes reply bytes into a block's buffer, an
 * array's storage or, through DecodeValue, a single value. WrittenBytes builds what a block should
 * hold after a write. The coding comes from the record's S7TagInfo and the caller's littleEndian
 * flag, so reads and writes of a tag agree only when both pass the same flag.
 */
#include "drivers/siemens/s7_common/tag_values.h"

#include <algorithm>
#include <string>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/s7/text_values.h"
#include "drivers/siemens/s7_common/tag_info.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/text/ansi.h"

namespace nx::s7common {
namespace {

namespace s7 = nx::protocols::s7;

s7::Coding CodingOf(const S7TagInfo& info, bool littleEndian) {
  return {.memoryClass = info.memoryClass, .format = info.format, .littleEndian = littleEndian};
}

// A single tag's first byte in its area: counters and timers by their element.
std::uint32_t OwnStartByte(const S7TagInfo& info) {
  // The offset of a counter or timer counts elements, not bytes: if an element takes 2 bytes,
  // offset 5 starts at byte 10.
  const std::uint32_t start =
      s7::IsCounterOrTimer(info.memoryClass) ? info.offset * s7::ElementBytes(info.memoryClass) : info.offset;
  // A right-byte format has its value one byte beyond the start.
  return start + (s7::IsRightByte(info.format) ? 1 : 0);
}

// The text is narrowed to ANSI and encoded for the record's declared size. The S7String test has
// to come first, since a record of type String would otherwise be taken for plain characters.
std::optional<s7::Bytes> EncodeText(const CScanTag& record, const S7TagInfo& info) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  const std::string narrow = nx::text::Utf16ToAnsi(static_cast<const WCHAR*>(text));
  const auto declared = static_cast<std::size_t>(record.dataSize);
  if (info.format == s7::ValueFormat::S7String) return s7::EncodeS7String(narrow, declared);
  if (info.format == s7::ValueFormat::Characters || record.dataType == DATATYPE_STRING) {
    return s7::EncodeCharacters(narrow, declared);
  }
  return std::nullopt;
}

std::optional<s7::Bytes> EncodeWrite(const CScanTag& record, const S7TagInfo& info, bool littleEndian) {
  const s7::Coding coding = CodingOf(info, littleEndian);
  if (record.flags.isArray) {
    CVariantValue copy = record.writeValue;
    // The pointer comes from the local copy, which therefore has to live until EncodeArray has
    // returned.
    const auto* data = static_cast<const std::uint8_t*>(copy.GetDataPtr());
    if (data == nullptr) return std::nullopt;
    return s7::EncodeArray(kit::ElementType(record), coding, {data, copy.GetDataSize()});
  }
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      // A Boolean is encoded as one byte of 0 or 1; the bit it goes to travels separately, in the
      // entry's `bit`.
      return s7::Bytes{static_cast<std::uint8_t>(record.writeValue.GetBool() ? 1 : 0)};
    case DATATYPE_FLOAT:
      return s7::EncodeFloat(record.writeValue.GetFloat(), coding);
    case DATATYPE_STRING:
      return EncodeText(record, info);
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      // These two types are fetched unsigned: through GetLong, 0xFFFFFFFF would come out as -1.
      return s7::EncodeInteger(record.dataType, record.writeValue.GetDWord(), coding);
    default:
      return s7::EncodeInteger(record.dataType, record.writeValue.GetLong(), coding);
  }
}

}  // namespace

// The casts keep only the low bits, so the value must already fit the type: 300 in a Byte record
// would be stored as 44.
bool SetInteger(CScanTag& record, std::int64_t value) {
  switch (record.dataType) {
    case DATATYPE_CHAR:
      record.value.SetChar(static_cast<std::int8_t>(value));
      return true;
    case DATATYPE_BYTE:
      record.value.SetByte(static_cast<BYTE>(value));
      return true;
    case DATATYPE_SHORT:
      record.value.SetShort(static_cast<SHORT>(value));
      return true;
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      record.value.SetWord(static_cast<WORD>(value));
      return true;
    case DATATYPE_LONG:
      record.value.SetLong(static_cast<LONG>(value));
      return true;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      record.value.SetDWord(static_cast<DWORD>(value));
      return true;
    default:
      return false;
  }
}

namespace {

bool DecodeText(CScanTag& record, const S7TagInfo& info, std::span<const std::uint8_t> bytes) {
  std::optional<std::string> text;
  if (info.format == s7::ValueFormat::S7String)
    text = s7::DecodeS7String(bytes);
  else if (info.format == s7::ValueFormat::DateAndTime)
    text = s7::DecodeDateAndTime(bytes);
  else
    text = s7::DecodeCharacters(bytes);
  if (!text) return false;
  // Passing c_str() ends the text at its first zero byte. When decoding fails, the record keeps
  // its earlier value.
  record.value.SetStringA(text->c_str());
  return true;
}

}  // namespace

std::optional<JobEntry> EntryOf(CScanTag& record, bool littleEndian) {
  const S7TagInfo& info = TagFields<S7TagInfo>(record);
  JobEntry entry;
  entry.coding = CodingOf(info, littleEndian);
  entry.place.memoryClass = info.memoryClass;
  entry.place.dataBlock = static_cast<std::uint16_t>(info.dataBlock);
  entry.dataSize = static_cast<std::uint32_t>(record.dataSize);
  // A block is asked for as raw bytes, so type Byte and the plain format replace the tag's own
  // coding. The early return also means that a block entry carries neither a bit nor a value.
  if (record.flags.blockRecord) {
    entry.type = DATATYPE_BYTE;
    entry.coding.format = s7::ValueFormat::Plain;
    // Only the low 16 bits of the key count towards the address: key 0x00030064 with offset 10
    // starts at byte 110.
    entry.place.startByte = (record.blockKey1 & 0xFFFF) + static_cast<std::uint32_t>(record.offset);
    return entry;
  }
  entry.type = record.dataType;
  entry.place.startByte = OwnStartByte(info);
  // A read is complete here and leaves with `bit` at -1 and an empty value.
  if (!record.flags.writeRequest) return entry;
  if (record.dataType == DATATYPE_BOOLEAN) entry.bit = info.bit;
  std::optional<s7::Bytes> value = EncodeWrite(record, info, littleEndian);
  if (!value) return std::nullopt;
  entry.value = std::move(*value);
  return entry;
}

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> bytes, bool littleEndian) {
  const S7TagInfo& info = TagFields<S7TagInfo>(record);
  const s7::Coding coding = CodingOf(info, littleEndian);
  // The value may lie some bytes into the data: with byteAdjust 2, six bytes are cut to the last
  // four before decoding.
  if (bytes.size() > info.byteAdjust) bytes = bytes.subspan(info.byteAdjust);
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      if (bytes.empty()) return false;
      // The mask applies to the first byte left after the skip: 0x0A with mask 0x08 gives true.
      record.value.SetBool((bytes[0] & record.bitMask) != 0);
      return true;
    case DATATYPE_FLOAT: {
      const std::optional<float> value = s7::DecodeFloat(bytes, coding);
      if (value) record.value.SetFloat(*value);
      return value.has_value();
    }
    case DATATYPE_STRING:
      return DecodeText(record, info, bytes);
    default: {
      const std::optional<std::int64_t> value = s7::DecodeInteger(record.dataType, bytes, coding);
      return value && SetInteger(record, *value);
    }
  }
}

bool StoreRead(CScanTag& record, std::span<const std::uint8_t> bytes, bool littleEndian) {
  if (record.flags.blockRecord) {
    auto* storage = static_cast<std::uint8_t*>(FwGetTagData(&record));
    if (storage == nullptr) return false;
    // The smaller of the two sizes limits the copy. A longer reply cannot run past the record's
    // dataSize, and a shorter one leaves the rest of the buffer as it was.
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(record.dataSize)), storage);
    return true;
  }
  if (!record.flags.isArray) return DecodeValue(record, bytes, littleEndian);
  const S7TagInfo& info = TagFields<S7TagInfo>(record);
  const std::optional<s7::Bytes> elements =
      s7::PrepareArray(kit::ElementType(record), CodingOf(info, littleEndian), bytes);
  auto* storage = static_cast<std::uint8_t*>(record.value.GetDataPtr());
  if (!elements || storage == nullptr) return false;
  // The copy is again limited by the smaller size, here that of the record's own storage; elements
  // beyond it are dropped.
  std::copy_n(elements->begin(), std::min(elements->size(), record.value.GetDataSize()), storage);
  return true;
}

std::vector<std::uint8_t> WrittenBytes(CScanTag& record, bool littleEndian) {
  if (record.flags.isArray || record.dataType == DATATYPE_STRING) return {};
  const auto* storage = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  if (storage == nullptr) return {};
  const S7TagInfo& info = TagFields<S7TagInfo>(record);
  if (record.dataType == DATATYPE_BOOLEAN) {
    // The result begins at the start of the tag's block data, not at the value. With byteAdjust 1
    // a Boolean gives two bytes: the first is copied as it stands, and the second has its masked
    // bit replaced.
    std::vector<std::uint8_t> bytes(storage, storage + info.byteAdjust + 1);
    bytes.back() = kit::WithBit(bytes.back(), record.bitMask, record.writeValue.GetBool());
    return bytes;
  }
  std::optional<s7::Bytes> value = EncodeWrite(record, info, littleEndian);
  if (!value) return {};
  // The unchanged leading bytes go in front, so that the value lies where DecodeValue looks for
  // it: byteAdjust 2 and a 4-byte value give 6 bytes.
  value->insert(value->begin(), storage, storage + info.byteAdjust);
  return std::move(*value);
}

}  // namespace nx::s7common
