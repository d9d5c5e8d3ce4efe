/*
 * Converts between the bytes of a reply or write and the values of tags. Reading goes through
 * DecodeEthernetValue, which expects data starting at the tag's own first byte. For writing, a
 * caller asks WriteNeedsCurrent, reads CurrentBytes bytes if so, and passes them to
 * EthernetWriteBytes, which merges the new value into them. What happens in each direction depends
 * on the fields that placement stored in the record.
 */
#include "drivers/ti505/cpnet/values.h"

#include <algorithm>
#include <array>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/protocols/ti505/hex_text.h"
#include "drivers/ti505/cpnet/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/ansi.h"

namespace nx::ti505 {
namespace {

// A 32-bit value of 0x12345678 travels as 12 34 56 78.
constexpr kit::WordOrder kOrder{.highByteFirst = true, .lowWordFirst = false};
constexpr std::size_t kWordBytes = 2;
constexpr std::size_t kDrumSteps = 16;

// The caller must have checked that data holds this many bytes, since nothing is checked here;
// more than four would push the first ones out of the result.
std::uint32_t BigEndian(std::span<const std::uint8_t> data, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | data[i];
  return value;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t bytes) {
  for (std::size_t i = bytes; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool IsTextString(EthernetString form) { return form != EthernetString::None; }

// The characters of a string tag's data, in their order.
std::string StringOf(const Ti505EthernetTagFields& fields, std::span<const std::uint8_t> data) {
  // Rounds the length up to whole words, so 5 characters take 6 bytes.
  std::string bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                     data.size(), (std::size_t{fields.stringLength} + 1) / 2 * 2)));
  if (fields.string == EthernetString::LowFirst || fields.string == EthernetString::Range ||
      fields.string == EthernetString::RangeC || fields.string == EthernetString::RangeP) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  // The cut to an odd length has to follow the swap: "ABC" stored low byte first arrives as B, A,
  // filler, C, and cutting to three bytes earlier would lose the C.
  bytes.resize(std::min<std::size_t>(bytes.size(), fields.stringLength));
  switch (fields.string) {
    case EthernetString::RangeP: {
      if (bytes.empty()) return {};
      // The first byte counts the characters after it and is limited to what is present. This form
      // returns here, so a zero byte does not end its text.
      const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[0]), bytes.size() - 1);
      return bytes.substr(1, length);
    }
    case EthernetString::Range:
      bytes.resize(fields.stringLength, ' ');
      break;
    default:
      break;
  }
  const std::size_t zero = bytes.find('\0');
  return zero == std::string::npos ? bytes : bytes.substr(0, zero);
}

// Builds the words for a string write, undoing what StringOf does. A "ABC" written to a
// 10-character HighFirst tag gives four bytes, the text and a zero, and leaves the remaining words
// unwritten; the Range and RangeP forms are filled to full length with spaces.
std::vector<std::uint8_t> StringBytes(const CScanTag& record) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  CString wide;
  CVariantValue::ValueToText(record.writeValue, wide);
  std::string text = nx::text::Utf16ToAnsi(std::u16string_view(static_cast<const WCHAR*>(wide)));
  const std::size_t length = fields.stringLength;
  if (fields.string == EthernetString::RangeP) {
    // The count leaves room for itself: 12 characters for a length of 10 give a count of 9, and
    // the resize below then drops the surplus.
    text = std::string(1, static_cast<char>(std::min<std::size_t>(text.size(), length - 1))) + text;
  }
  text.resize(std::min(text.size(), length));
  const bool padded = fields.string == EthernetString::RangeP || fields.string == EthernetString::Range;
  if (padded) text.resize(length, ' ');
  // A shorter text ends at a zero byte, which a reading of the range stops at.
  if (!padded && text.size() < length) text.push_back('\0');
  if (text.size() % 2 != 0) text.push_back(padded ? ' ' : '\0');
  std::vector<std::uint8_t> out(text.begin(), text.end());
  if (fields.string != EthernetString::HighFirst) {
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  }
  return out;
}

bool WriteIsOn(const CScanTag& record) { return record.writeValue.GetDouble() != 0.0; }

}  // namespace

// The order of the cases matters: strings first, then single bits, then whole-word booleans, then
// numbers. TI565 points skip the mask because their word is on or off as a whole. Strings and bits
// return false on short data before the value is touched.
bool DecodeEthernetValue(CScanTag& record, std::span<const std::uint8_t> data) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  if (IsTextString(fields.string)) {
    if (data.size() < (std::size_t{fields.stringLength} + 1) / 2 * 2) return false;
    record.value.SetStringA(StringOf(fields, data).c_str());
    return true;
  }
  if (fields.mask != 0 && !fields.ti565Discrete) {
    const std::size_t bytes = fields.wide ? 2 * kWordBytes : kWordBytes;
    if (data.size() < bytes) return false;
    // A bit tag of a numeric type reads as 1 or 0, not as the value of its mask.
    const bool on = (BigEndian(data, bytes) & fields.mask) != 0;
    switch (record.dataType) {
      case DATATYPE_BOOLEAN:
        record.value.SetBool(on ? TRUE : FALSE);
        return true;
      case DATATYPE_SHORT:
        record.value.SetShort(on ? 1 : 0);
        return true;
      case DATATYPE_WORD:
        record.value.SetWord(on ? 1 : 0);
        return true;
      case DATATYPE_LONG:
        record.value.SetLong(on ? 1 : 0);
        return true;
      case DATATYPE_DWORD:
        record.value.SetDWord(on ? 1 : 0);
        return true;
      default:
        return false;
    }
  }
  if (record.dataType == DATATYPE_BOOLEAN) {
    if (data.size() < kWordBytes) return false;
    record.value.SetBool(BigEndian(data, kWordBytes) != 0 ? TRUE : FALSE);
    return true;
  }
  return kit::DecodeRegisterValue(record.dataType, data, kOrder, record.value);
}

void SetForceListValue(CScanTag& record, const std::string& text) { record.value.SetStringA(text.c_str()); }

// True for drum steps and for bits inside a word, where the write carries neighbouring data that
// must be sent back unchanged.
bool WriteNeedsCurrent(const CScanTag& record) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  return fields.stepPlusOne > 0 || (fields.mask != 0 && !fields.ti565Discrete);
}

// Gives 32 bytes for a drum step, 4 for a bit in a wide value and 2 otherwise; the result matters
// only when WriteNeedsCurrent is true.
std::size_t CurrentBytes(const CScanTag& record) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  if (fields.stepPlusOne > 0) return kDrumSteps * kWordBytes;
  return fields.wide ? 2 * kWordBytes : kWordBytes;
}

// Returns nothing when current is too short or the value cannot be encoded. Current may be empty
// when WriteNeedsCurrent is false. Merged bytes are as old as current, so a change made in the
// controller since that read is overwritten.
std::optional<std::vector<std::uint8_t>> EthernetWriteBytes(const CScanTag& record,
                                                            std::span<const std::uint8_t> current) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  std::vector<std::uint8_t> out;
  if (IsTextString(fields.string)) return StringBytes(record);
  if (fields.ti565Discrete) {
    PutBigEndian(out, WriteIsOn(record) ? 1 : 0, kWordBytes);
    return out;
  }
  if (fields.stepPlusOne > 0) {
    if (current.size() < kDrumSteps * kWordBytes) return std::nullopt;
    out.assign(current.begin(), current.begin() + kDrumSteps * kWordBytes);
    std::array<std::uint8_t, kWordBytes> step{};
    if (!kit::EncodeRegisterValue(record.dataType, record.writeValue, kOrder, step)) return std::nullopt;
    // Steps count from 1, so step 5 replaces bytes 8 and 9.
    const auto at = static_cast<std::size_t>(fields.Step() - 1) * kWordBytes;
    std::copy(step.begin(), step.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
  }
  if (fields.mask != 0) {
    const std::size_t bytes = fields.wide ? 2 * kWordBytes : kWordBytes;
    if (current.size() < bytes) return std::nullopt;
    PutBigEndian(out, kit::WithBit(BigEndian(current, bytes), fields.mask, WriteIsOn(record)), bytes);
    return out;
  }
  if (record.flags.isArray) {
    // The element pointer is taken from this local value, which must stay alive until the encoding
    // below is done.
    CVariantValue value(record.writeValue);
    const auto* elements = static_cast<const std::uint8_t*>(value.GetDataPtr());
    // Zero columns count as one, so 4 rows of words with no columns give 4 elements and 8 bytes.
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    const DATATYPE type = kit::ElementType(record);
    out.resize(count * kit::RegisterValueBytes(type));
    if (elements == nullptr || out.empty() ||
        !kit::EncodeRegisterArray(type, {elements, value.GetDataSize()}, count, kOrder, out)) {
      return std::nullopt;
    }
    return out;
  }
  out.resize(kit::RegisterValueBytes(record.dataType));
  // A width of zero leaves the buffer empty, and the write is refused instead of being sent
  // without data.
  if (out.empty() || !kit::EncodeRegisterValue(record.dataType, record.writeValue, kOrder, out)) return std::nullopt;
  return out;
}

std::string HexOfBytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) AppendHex(text, byte, 2);
  return text;
}

}  // namespace nx::ti505
