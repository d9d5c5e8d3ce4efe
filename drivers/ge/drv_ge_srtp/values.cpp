/*
 * Turns the bytes of a reply into a tag's value and a tag's write value back into bytes.
 * DecodeGeValue takes arrays first, then moves to a system variable's place in the reply, then
 * picks the conversion by data type; GeWriteBytes also takes arrays first and then goes by type.
 * Both read the tag's layout from GeFieldsOf and hand the plain register types to the kit
 * conversions with one shared byte order.
 */
#include "drivers/ge/drv_ge_srtp/values.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "drivers/ge/drv_ge_srtp/tag_fields.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/ge/srtp_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/ansi.h"

namespace nx::ge::srtp {
namespace {

constexpr kit::WordOrder kGeOrder{.highByteFirst = false, .lowWordFirst = true};

std::uint16_t WordAt(std::span<const std::uint8_t> data) { return static_cast<std::uint16_t>(data[0] | data[1] << 8); }

// Needs four bytes, which the caller checks: 78 56 34 12 gives 0x12345678. The cast comes before
// the shift so that a high word from 0x8000 up does not shift into the sign of an int.
std::uint32_t LongAt(std::span<const std::uint8_t> data) {
  return WordAt(data) | static_cast<std::uint32_t>(WordAt(data.subspan(2))) << 16;
}

// A last byte without a partner stays where it is.
void SwapPairs(std::string& bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

bool DecodeString(CScanTag& record, const GeSrtpTagFields& fields, std::span<const std::uint8_t> data) {
  if (fields.systemVariable && fields.wordSelector == nx::protocols::ge::kSrtpTimeAndDate) {
    // Each byte becomes two hexadecimal digits, so a string length of 8 takes at most 7 bytes and
    // gives 14 characters; a shorter reply gives a shorter text, not a failure.
    const std::size_t count = std::min<std::size_t>(fields.stringLength - 1u, data.size());
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", data[i]);
      text += hex;
    }
    record.value.SetStringA(text.c_str());
    return true;
  }
  if (data.size() < fields.stringLength) return false;
  std::string text(data.begin(), data.begin() + fields.stringLength);
  if (fields.highByteFirst) SwapPairs(text);
  // The cut at the first zero comes after the swap, since the zero's true place is known only
  // then: 42 41 00 43 swaps to "ABC" and a zero. Without a zero, find gives npos and the full
  // length stays.
  text.resize(std::min(text.find('\0'), text.size()));
  record.value.SetStringA(text.c_str());
  return true;
}

}  // namespace

bool DecodeGeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  if (record.flags.isArray) {
    void* target = record.value.GetDataPtr();
    if (target == nullptr) return false;
    // The smaller size bounds the copy; elements beyond short data keep what they held.
    std::memcpy(target, data.data(), std::min(data.size(), record.value.GetDataSize()));
    return true;
  }
  std::uint32_t shifted = 0;
  if (fields.systemVariable) {
    if (data.size() <= fields.byteOffset) return false;
    data = data.subspan(fields.byteOffset);
    if (fields.shift != 0) {
      if (data.size() < 4) return false;
      // Mask first, then shift: 0xA5 with mask 0xF0 and shift 4 gives 0x0A.
      shifted = (LongAt(data) & fields.mask) >> fields.shift;
    }
  }
  const auto type = static_cast<DATATYPE>(record.dataType);
  if (type == DATATYPE_STRING) return DecodeString(record, fields, data);
  if (fields.systemVariable && fields.shift != 0) {
    record.value.SetByte(static_cast<BYTE>(shifted));
    return type == DATATYPE_BYTE || type == DATATYPE_CHAR;
  }
  switch (type) {
    case DATATYPE_BOOLEAN:
      // Discrete memory needs one byte and the low half of the mask; a bit of word memory is
      // looked up in its whole register.
      if (fields.discrete) {
        if (data.empty()) return false;
        record.value.SetBool((data[0] & (record.bitMask & 0xFF)) != 0);
        return true;
      }
      return kit::DecodeRegisterBit(data, static_cast<std::uint16_t>(record.bitMask), kGeOrder, record.value);
    case DATATYPE_CHAR:
    case DATATYPE_BYTE: {
      if (data.empty()) return false;
      const BYTE byte = fields.systemVariable && fields.wordSelector == nx::protocols::ge::kSrtpTimeAndDate
                            ? FwBcdToByte(data[0])
                            : data[0];
      if (type == DATATYPE_CHAR) {
        record.value.SetChar(static_cast<std::int8_t>(byte));
      } else {
        record.value.SetByte(byte);
      }
      return true;
    }
    default:
      return kit::DecodeRegisterValue(type, data, kGeOrder, record.value);
  }
}

std::optional<std::vector<std::uint8_t>> GeWriteBytes(const CScanTag& record, std::uint16_t word) {
  const GeSrtpTagFields& fields = GeFieldsOf(record);
  const CVariantValue& value = record.writeValue;
  if (record.flags.isArray) {
    const auto* bytes = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(value).GetDataPtr());
    if (bytes == nullptr) return std::nullopt;
    const std::size_t size = std::min<std::size_t>(value.GetDataSize(), static_cast<std::size_t>(record.dataSize));
    return std::vector<std::uint8_t>(bytes, bytes + size);
  }
  const auto type = static_cast<DATATYPE>(record.dataType);
  switch (type) {
    case DATATYPE_BOOLEAN: {
      if (fields.discrete) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(value.GetBool() ? record.bitMask & 0xFF : 0)};
      }
      // The word must hold the register's present value, because all 16 bits are sent: 0x1200 with
      // mask 0x0008 set becomes 0x1208, sent as 08 12.
      const std::uint16_t changed = kit::WithBit(word, record.bitMask, value.GetBool());
      return std::vector<std::uint8_t>{static_cast<std::uint8_t>(changed & 0xFF),
                                       static_cast<std::uint8_t>(changed >> 8)};
    }
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return std::vector<std::uint8_t>{value.GetByte()};
    case DATATYPE_STRING: {
      CString text;
      CVariantValue::ValueToText(value, text);
      std::string bytes = nx::text::Utf16ToAnsi(ViewOf(text));
      bytes.resize(std::min<std::size_t>(bytes.size(), fields.stringLength));
      // A text that fills the length gets no terminator. A shorter one gets one zero, or two to
      // end on a whole register: "AB" becomes 41 42 00 00. Padding goes before the swap so that an
      // odd last character has a partner.
      if (bytes.size() < fields.stringLength) {
        bytes.push_back('\0');
        if (bytes.size() % 2 != 0) bytes.push_back('\0');
      }
      if (fields.highByteFirst) SwapPairs(bytes);
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    default: {
      std::vector<std::uint8_t> bytes(kit::RegisterValueBytes(type));
      // No bytes means the type has no register form, so there is no write.
      if (bytes.empty() || !kit::EncodeRegisterValue(type, value, kGeOrder, bytes)) return std::nullopt;
      return bytes;
    }
  }
}

}  // namespace nx::ge::srtp
