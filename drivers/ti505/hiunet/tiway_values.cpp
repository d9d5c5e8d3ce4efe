/*
 * Converts between the bytes of TIWAY requests and replies and the values of tags. Decoding picks
 * Booleans out by mask, takes single bytes as they are and leaves wider types to the kit's
 * register coding. Encoding goes by memory group first, then handles bits, arrays and single
 * values, and that order matters because drum and discrete types have wire forms of their own.
 * Bits and drum presets are merged into bytes the caller has read beforehand. Data that is too
 * short or a type without a coding gives false or an empty optional.
 */
#include "drivers/ti505/hiunet/tiway_values.h"

#include <algorithm>
#include <cstring>

#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ti505 {
namespace {

// Decoding and encoding share this order, so a written value reads back unchanged.
constexpr kit::WordOrder kOrder{.highByteFirst = true, .lowWordFirst = false};
constexpr std::uint8_t kFirstDrumStep = 1;
constexpr std::uint8_t kLastDrumStep = 16;

// Does no bounds check: the callers make sure first that `at` + 1 lies within the data.
std::uint32_t WordAt(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at] << 8 | data[at + 1]);
}

// The Boolean rows whose mask covers two words.
bool IsTwoWordBit(const TiwayMemoryType& type) {
  return type.group == TiwayGroup::Status || type.group == TiwayGroup::Flags32;
}

}  // namespace

bool DecodeTiwayValue(const CScanTag& record, std::span<const std::uint8_t> data, CVariantValue& value) {
  const TiwayTagFields& fields = FieldsOf(record);
  switch (record.dataType) {
    case DATATYPE_BOOLEAN: {
      // A system tag's mask applies to a single byte, so this comes before the memory type is
      // looked at.
      if (fields.IsSystem()) {
        if (data.empty()) return false;
        value.SetBool((data[0] & fields.mask) != 0);
        return true;
      }
      if (IsTwoWordBit(MemoryTypeOf(fields))) {
        if (data.size() < 4) return false;
        // The first word goes into the low half, the opposite of kOrder: bytes 00 01 80 00 give
        // 0x80000001. The masks are laid out for this, so the kit's 32-bit decoding would test the
        // wrong bits.
        const std::uint32_t both = WordAt(data, 0) | WordAt(data, 2) << 16;
        value.SetBool((both & fields.mask) != 0);
        return true;
      }
      if (data.size() < 2) return false;
      value.SetBool((WordAt(data, 0) & fields.mask) != 0);
      return true;
    }
    case DATATYPE_CHAR:
      if (data.empty()) return false;
      // Going through int8_t keeps the sign: 0xFF becomes -1.
      value.SetChar(static_cast<std::int8_t>(data[0]));
      return true;
    case DATATYPE_BYTE:
      if (data.empty()) return false;
      value.SetByte(data[0]);
      return true;
    default:
      return kit::DecodeRegisterValue(record.dataType, data, kOrder, value);
  }
}

bool DecodeTiwayArray(const CScanTag& record, std::span<const std::uint8_t> data) {
  auto& value = const_cast<CVariantValue&>(record.value);
  auto* elements = static_cast<std::uint8_t*>(value.GetDataPtr());
  // The elements go into storage the value already has. Nothing is allocated here, so a value
  // without storage fails.
  if (elements == nullptr) return false;
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  return kit::DecodeArray(kit::ElementType(record), data, kOrder, count, {elements, value.GetDataSize()});
}

std::uint8_t ClampedDrumStep(long value) {
  // Clamping happens on the long, before narrowing, so 257 gives 16 and doesn't wrap round to 1.
  return static_cast<std::uint8_t>(std::clamp<long>(value, kFirstDrumStep, kLastDrumStep));
}

bool IsWordBitWrite(const CScanTag& record) {
  const TiwayTagFields& fields = FieldsOf(record);
  if (record.dataType != DATATYPE_BOOLEAN || fields.IsSystem() || fields.macroTag) return false;
  const TiwayMemoryType& type = MemoryTypeOf(fields);
  // Status bits are missing here although they can be decoded, so EncodeTiwayWrite gives nothing
  // for a Boolean write to one.
  return type.group == TiwayGroup::Word || type.group == TiwayGroup::Flags32;
}

std::optional<std::vector<std::uint8_t>> EncodeTiwayWrite(const CScanTag& record,
                                                          std::optional<std::span<const std::uint8_t>> word) {
  const TiwayTagFields& fields = FieldsOf(record);
  const TiwayMemoryType& type = MemoryTypeOf(fields);
  const CVariantValue& value = record.writeValue;
  if (type.group == TiwayGroup::DrumByte) return std::vector<std::uint8_t>{ClampedDrumStep(value.GetLong())};
  if (type.group == TiwayGroup::DrumPreset) {
    // The drum's presets as read, with the step's replaced.
    if (!word || word->size() < kTiwayDrumBytes || fields.dataOffset + 2 > kTiwayDrumBytes) return std::nullopt;
    // Copies just the drum's bytes, even if the caller passed more; only the two at dataOffset are
    // then replaced.
    std::vector<std::uint8_t> presets(word->begin(), word->begin() + kTiwayDrumBytes);
    if (!kit::EncodeRegisterValue(record.dataType, value, kOrder, std::span(presets).subspan(fields.dataOffset, 2)))
      return std::nullopt;
    return presets;
  }
  // Has to come before the general Boolean case, which would ask for a word that a discrete point
  // doesn't need.
  if (type.group == TiwayGroup::Discrete)
    return std::vector<std::uint8_t>{value.GetBool() ? std::uint8_t{1} : std::uint8_t{0}};
  if (record.dataType == DATATYPE_BOOLEAN) {
    if (!IsWordBitWrite(record) || !word) return std::nullopt;
    const bool on = value.GetBool();
    std::vector<std::uint8_t> bytes(word->begin(), word->end());
    if (IsTwoWordBit(type)) {
      if (bytes.size() < 4) return std::nullopt;
      const std::uint32_t both = kit::WithBit(WordAt(bytes, 0) | WordAt(bytes, 2) << 16, fields.mask, on);
      // Undoes the word swap made on reading: 0x80000001 goes out as 00 01 80 00, the first word
      // from the low half.
      bytes = {static_cast<std::uint8_t>(both >> 8), static_cast<std::uint8_t>(both),
               static_cast<std::uint8_t>(both >> 24), static_cast<std::uint8_t>(both >> 16)};
      return bytes;
    }
    if (bytes.size() < 2) return std::nullopt;
    // Clearing mask 0x0001 in the word 0x0103 gives 0x0102, sent as 01 02. Just this one word is
    // returned, even if more bytes came in.
    const auto merged = kit::WithBit(static_cast<std::uint16_t>(WordAt(bytes, 0)), fields.mask, on);
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(merged >> 8), static_cast<std::uint8_t>(merged)};
  }
  if (record.flags.isArray) {
    auto* elements = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(value).GetDataPtr());
    // The first factor is widened so that the product is computed in size_t.
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    const DATATYPE element = kit::ElementType(record);
    const std::size_t bytes = count * kit::RegisterValueBytes(element);
    // A size of 0 means an empty array or an element type without a register size. The value must
    // hold at least rows times columns elements, because that many are read from it.
    if (elements == nullptr || bytes == 0 || value.GetDataSize() < bytes) return std::nullopt;
    std::vector<std::uint8_t> wire(bytes);
    if (!kit::EncodeRegisterArray(element, {elements, bytes}, count, kOrder, wire)) return std::nullopt;
    return wire;
  }
  const std::size_t size = kit::RegisterValueBytes(record.dataType);
  // Single values wider than two words are not written here.
  if (size == 0 || size > 4) return std::nullopt;
  std::vector<std::uint8_t> wire(size);
  if (!kit::EncodeRegisterValue(record.dataType, value, kOrder, wire)) return std::nullopt;
  return wire;
}

}  // namespace nx::ti505
