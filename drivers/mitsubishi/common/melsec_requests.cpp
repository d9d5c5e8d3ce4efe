/*
 * Translates scan records into batch requests and puts the replies back into the records. A
 * request's step holds the progress of a bit write on a word device: it starts as ReadWord when
 * the block has no valid copy of the register, ContinueWithWord merges the bit and makes it a
 * Write, and CompleteWrite copies the bytes sent into the tag's data. Apart from arrays and texts,
 * that data stays in device byte order until DecodeMelsecValue reads it, so encoding and decoding
 * must be given the same firstWordLow.
 */
#include "drivers/mitsubishi/common/melsec_requests.h"

#include <algorithm>
#include <cstring>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/mitsubishi/common/melsec_address.h"
#include "drivers/mitsubishi/common/melsec_tag_fields.h"
#include "drivers/protocols/melsec/melsec_words.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::mitsubishi {
namespace {

constexpr std::uint32_t kBitsPerByte = 8;
constexpr std::uint32_t kBitsPerWord = 16;

bool IsWide(DATATYPE type) { return kit::RegisterValueBytes(type) == 4; }

bool IsSingleBoolean(const CScanTag& record) {
  return kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray;
}

// Both 0 and kNoBitMask mean that the record has no bit number, so the mask is usable only after
// this test.
bool HasMask(const CScanTag& record) { return record.bitMask != 0 && record.bitMask != kNoBitMask; }

// The bit of the mask (0 to 31).
std::uint32_t BitOfMask(DWORD mask) {
  // Finds the lowest set bit, so 0x20 gives 5. The limit of 31 ends the loop for an empty mask
  // too, which would then give 31; the caller checks HasMask first.
  std::uint32_t bit = 0;
  while (bit < 31 && (mask & (DWORD{1} << bit)) == 0) ++bit;
  return bit;
}

// The register (or bit) of the record's value: an array's or a text's own address, else its
// block's start and the record's place in the block.
std::uint32_t HeadOf(const CScanTag& record) {
  const MelsecTagFields& fields = MelsecFieldsOf(record);
  if (record.flags.isArray || IsTextDevice(fields.device)) return static_cast<std::uint32_t>(fields.number);
  const auto offset = static_cast<std::uint32_t>(record.offset);
  const auto start = static_cast<std::uint32_t>(fields.blockStart);
  // The offset counts bytes, and what a byte is worth depends on the device. Offset 8 means 64
  // points further on a bit device, 2 long counters further at four bytes each, or 4 registers
  // further at two bytes each.
  if (IsBitDevice(fields.device)) return start + offset * kBitsPerByte;
  if (IsFxLongCounter(fields.series, fields.device, fields.blockStart)) return start + offset / 4;
  return start + offset / 2;
}

std::string NarrowText(const VARIANT& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    // Each UTF-16 unit becomes exactly one byte, which keeps the length in characters equal to the
    // length in bytes.
    narrow += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return narrow;
}

bool SwapsTextBytes(const MelsecTagFields& fields) { return fields.textOrder == MelsecTextOrder::LowFirst; }

void SwapWordBytes(std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

// The bits a word device holds for the record: its one register, or two for a 32-bit type or a
// bit past 15, in the device's word order.
std::uint32_t HeldBits(std::span<const std::uint8_t> data, bool wide, bool firstWordLow) {
  if (wide && data.size() >= 4) return protocols::GetU32(data.first<4>(), nx::melsec::MelsecWordOrder(firstWordLow));
  // The bytes 34 12 give 0x1234. Data shorter than one word counts as zero.
  return data.size() >= 2 ? static_cast<std::uint32_t>(data[0] | data[1] << 8) : 0;
}

std::vector<std::uint8_t> BitsBytes(std::uint32_t value, bool wide, bool firstWordLow) {
  std::vector<std::uint8_t> bytes(wide ? 4 : 2);
  if (wide) {
    protocols::PutU32(value, nx::melsec::MelsecWordOrder(firstWordLow), std::span<std::uint8_t, 4>(bytes.data(), 4));
  } else {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
  }
  return bytes;
}

bool ReachesNextRegister(const CScanTag& record) {
  // Bits 16 to 31 lie in the second register, so even a 16-bit type needs both when its mask is
  // above 0xFFFF. HasMask goes first to keep kNoBitMask from being taken for such a bit.
  return IsWide(kit::ElementType(record)) || (HasMask(record) && record.bitMask > 0xFFFF);
}

// A bit number on a word device: the whole register (or two) is written.
bool WritesRegisterBit(const CScanTag& record) {
  return !record.flags.isArray && HasMask(record) && TakesBitNumber(MelsecFieldsOf(record).device);
}

void SetRegisterWrite(CScanTag& record, std::span<const std::uint8_t> held, bool firstWordLow, MelsecRequest& request) {
  const bool wide = ReachesNextRegister(record);
  // The device is written in whole words, so the other bits must go back as they were held. With
  // 0x0005 held and mask 0x0008 turned on, the merged word is 0x000D, sent as 0D 00 in one point.
  const std::uint32_t merged =
      kit::WithBit<std::uint32_t>(HeldBits(held, wide, firstWordLow), record.bitMask, record.writeValue.GetBool());
  request.step = MelsecRequest::Step::Write;
  request.bits = false;
  request.data = BitsBytes(merged, wide, firstWordLow);
  request.points = static_cast<std::uint32_t>(request.data.size() / 2);
}

std::vector<std::uint8_t> TextBytes(const CScanTag& record) {
  const MelsecTagFields& fields = MelsecFieldsOf(record);
  const auto length = static_cast<std::size_t>(std::max<std::int16_t>(fields.bitOrLength, 0));
  std::string text = NarrowText(record.writeValue);
  // A text is cut to the tag's length, ended with a zero if there is room, then padded to whole
  // words. With length 10, "AB" is sent as 41 42 00 00 and the registers after it are left alone;
  // with length 4, "ABCD" fills both words and has no zero. A length of 0 gives no bytes, which
  // WriteRequestOf turns into a failure.
  if (text.size() > length) text.resize(length);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  if (bytes.size() < length) bytes.push_back(0);
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  if (SwapsTextBytes(fields)) SwapWordBytes(bytes);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ValueBytes(CScanTag& record, bool firstWordLow) {
  const DATATYPE type = kit::ElementType(record);
  const kit::WordOrder order = nx::melsec::MelsecWordOrder(firstWordLow);
  if (record.flags.isArray) {
    // A column count of 0 stands for a single column. A row count of 0 leaves the wire buffer
    // empty, and the write is refused below.
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    const auto* elements = static_cast<const std::uint8_t*>(record.writeValue.GetDataPtr());
    std::vector<std::uint8_t> wire(count * kit::RegisterValueBytes(type));
    if (elements == nullptr || wire.empty() ||
        !kit::EncodeRegisterArray(type, {elements, record.writeValue.GetDataSize()}, count, order, wire)) {
      return std::nullopt;
    }
    return wire;
  }
  if (type == DATATYPE_BOOLEAN) return BitsBytes(record.writeValue.GetBool() ? 1 : 0, false, firstWordLow);
  std::vector<std::uint8_t> wire(kit::RegisterValueBytes(type));
  if (wire.empty() || !kit::EncodeRegisterValue(type, record.writeValue, order, wire)) return std::nullopt;
  return wire;
}

}  // namespace

std::uint32_t MelsecRequest::EndNumber() const {
  // Words of a bit device advance 16 points each: head 16 with 2 words ends at 48. A write in
  // bits, or any request on another device, advances by its points alone.
  return head + (IsBitDevice(device) && !bits ? points * kBitsPerWord : points);
}

bool IsTextRecord(const CScanTag& record) { return IsTextDevice(MelsecFieldsOf(record).device); }

MelsecRequest ReadRequestOf(const CScanTag& record) {
  MelsecRequest request;
  request.device = MelsecFieldsOf(record).device;
  request.head = HeadOf(record);
  // Bytes are rounded up to whole words, so 5 bytes ask for 3 words. A negative size counts as 0
  // and asks for none.
  request.points = static_cast<std::uint32_t>(std::max(record.dataSize, 0) + 1) / 2;
  return request;
}

std::optional<MelsecRequest> WriteRequestOf(CScanTag& record, bool firstWordLow) {
  const MelsecTagFields& fields = MelsecFieldsOf(record);
  MelsecRequest request;
  request.step = MelsecRequest::Step::Write;
  request.device = fields.device;
  request.head = HeadOf(record);
  if (WritesRegisterBit(record)) {
    const auto held = kit::ValidBlockWord(record, FwGetTagData(&record), ReachesNextRegister(record) ? 4 : 2);
    // The held copy is used only if the record's data spans all of it; otherwise the register is
    // read from the device first.
    if (held && record.dataSize >= static_cast<int>(held->size())) {
      SetRegisterWrite(record, *held, firstWordLow, request);
      return request;
    }
    // No data is set yet: ContinueWithWord supplies it, along with the new step, once the word has
    // arrived.
    request.step = MelsecRequest::Step::ReadWord;
    request.points = ReachesNextRegister(record) ? 2 : 1;
    return request;
  }
  if (IsSingleBoolean(record) && IsBitDevice(fields.device)) {
    // HeadOf reaches only the byte where the record starts, and the mask supplies the point from
    // there. Block start 0, offset 2 and mask 0x20 give 16 + 5 = 21.
    request.head += HasMask(record) ? BitOfMask(record.bitMask) : 0;
    request.bits = true;
    request.points = 1;
    request.data = {static_cast<std::uint8_t>(record.writeValue.GetBool() ? 1 : 0)};
    return request;
  }
  std::optional<std::vector<std::uint8_t>> data;
  if (IsTextDevice(fields.device)) {
    data = TextBytes(record);
  } else {
    data = ValueBytes(record, firstWordLow);
  }
  if (!data || data->empty()) return std::nullopt;
  request.data = std::move(*data);
  request.points = static_cast<std::uint32_t>(request.data.size() / 2);
  return request;
}

void ContinueWithWord(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow, MelsecRequest& request) {
  auto* held = static_cast<std::uint8_t*>(FwGetTagData(&record));
  const std::size_t size = std::min(data.size(), static_cast<std::size_t>(std::max(record.dataSize, 0)));
  if (held != nullptr) std::memcpy(held, data.data(), size);
  MelsecFieldsOf(record).wordRead = true;
  // The merge works from the reply itself and not from the copy above, so it also holds when the
  // tag has no buffer or a shorter one.
  SetRegisterWrite(record, data, firstWordLow, request);
}

bool CompleteRead(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow) {
  const MelsecTagFields& fields = MelsecFieldsOf(record);
  if (IsTextDevice(fields.device)) {
    // The limit applies to the bytes received, and it is tested before the record is touched, so a
    // refused text leaves the old value in place.
    if (data.size() > kMaxTextRead) return false;
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    // Swapping has to come before the cut to length. For length 3, the bytes 42 41 44 43 become 41
    // 42 43 44 and then "ABC"; cutting first would lose the third character. The text then ends at
    // its first zero, if it has one.
    if (SwapsTextBytes(fields)) SwapWordBytes(bytes);
    const auto length = static_cast<std::size_t>(std::max<std::int16_t>(fields.bitOrLength, 0));
    std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
    text.resize(std::strlen(text.c_str()));
    record.value.SetStringA(text.c_str());
    FwTagUpdate(&record, true, nullptr, nullptr);
    return true;
  }
  CompleteValueRead(record, data, firstWordLow);
  return true;
}

void CompleteValueRead(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow) {
  auto* buffer = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    // Array elements are decoded straight into the value's own storage, so there is no later
    // decoding step as there is for blocks.
    if (buffer == nullptr ||
        !kit::DecodeArray(kit::ElementType(record), data, nx::melsec::MelsecWordOrder(firstWordLow), count,
                          {buffer, record.value.GetDataSize()})) {
      FwReadFailed(&record, true, false);
      return;
    }
    FwReadSucceeded(&record, true);
    return;
  }
  if (buffer != nullptr) {
    std::memcpy(buffer, data.data(), std::min(data.size(), static_cast<std::size_t>(std::max(record.dataSize, 0))));
  }
  // A block record only stores the raw bytes; its members take their values from them through
  // DecodeMelsecValue.
  if (!record.flags.blockRecord) DecodeMelsecValue(record, firstWordLow);
  FwReadSucceeded(&record, true);
}

void CompleteWrite(CScanTag& record, const MelsecRequest& done) {
  auto* held = static_cast<std::uint8_t*>(FwGetTagData(&record));
  const auto size = static_cast<std::size_t>(std::max(record.dataSize, 0));
  if (held != nullptr && !record.flags.isArray && !IsTextRecord(record)) {
    if (done.bits) {
      // A point of a bit device: its bit in the word the block holds.
      if (size >= 2) {
        // Only the written point changes in the held word, so the neighbouring points that share
        // it keep their last read state.
        const auto word = kit::WithBit<std::uint16_t>(static_cast<std::uint16_t>(held[0] | held[1] << 8),
                                                      record.bitMask, done.data[0] != 0);
        held[0] = static_cast<std::uint8_t>(word);
        held[1] = static_cast<std::uint8_t>(word >> 8);
      }
    } else {
      std::memcpy(held, done.data.data(), std::min(size, done.data.size()));
    }
  }
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
}

void DecodeMelsecValue(CScanTag& record, bool firstWordLow) {
  if (record.flags.isArray || IsTextRecord(record)) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(&record));
  if (data == nullptr) return;
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(std::max(0, record.dataSize)));
  const DATATYPE type = kit::ElementType(record);
  // The mask is tested ahead of the type, so a Boolean with a bit number looks at its own bit,
  // while one without is true for any nonzero word.
  if (HasMask(record)) {
    const bool on = (HeldBits(bytes, ReachesNextRegister(record), firstWordLow) & record.bitMask) != 0;
    // Any type with a bit number reads 0 or 1.
    record.value.SetDWord(on ? 1 : 0);
    return;
  }
  if (type == DATATYPE_BOOLEAN) {
    record.value.SetBool(HeldBits(bytes, false, firstWordLow) != 0);
    return;
  }
  if (!kit::DecodeRegisterValue(type, bytes, nx::melsec::MelsecWordOrder(firstWordLow), record.value))
    record.flags.lastReadGood = false;
}

}  // namespace nx::mitsubishi
