/*
 * Turns the raw bytes of a read into a scan record's value, and a record's write value back into
 * the bytes to send, choosing the coding by the record's data type. DecodeValue takes single
 * values; ConvertArrayRead takes whole arrays and works in place. WriteData covers arrays, single
 * bits and whole values, and for a bit it needs the current word from the caller so that it can
 * put the bit into it. Bytes are copied in the host's order without swapping, so the code relies
 * on a little-endian host.
 */
#include "drivers/adkoyo/common/values.h"

#include <algorithm>
#include <cstring>

#include "common/values/datatype.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::adkoyo {
namespace {

constexpr DWORD kNoMask = 0xFFFFFFFFu;

// Copies the bytes because the span may start at an unaligned address. It does no length check:
// the caller must have made sure that `data` holds at least sizeof(T) bytes.
template <typename T>
T Load(std::span<const std::uint8_t> data) {
  T value{};
  std::memcpy(&value, data.data(), sizeof value);
  return value;
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// A mask of 0 and a mask of all ones both mean that the whole value is meant; anything else picks
// a bit.
bool HasMask(const CScanTag& record) { return record.bitMask != kNoMask && record.bitMask != 0; }

// The exponent is tested on the raw bits, before they become a float. 0x3F800000 has exponent 127
// and reads as 1.0; 0x7FC00000 (a NaN) has 255 and reads as 0.0. Exponent 0 also covers denormals
// and negative zero, which come out as plain 0.0.
float ReadFloat(std::uint32_t bits) {
  const std::uint32_t exponent = bits >> 23 & 0xFF;
  if (exponent == 0 || exponent == 0xFF) return 0.0f;
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Each element of `data` through `convert`.
template <typename T, typename Convert>
void ConvertEach(std::span<std::uint8_t> data, Convert convert) {
  // Only whole elements are converted: with 5 bytes of 2-byte elements, those at 0 and 2 change
  // and the last byte stays as it is.
  for (std::size_t i = 0; i + sizeof(T) <= data.size(); i += sizeof(T)) {
    const T converted = static_cast<T>(convert(Load<T>(data.subspan(i))));
    std::memcpy(&data[i], &converted, sizeof converted);
  }
}

// Takes a LONG so that the range is tested before narrowing; cast first, 65537 would be coded as 1
// instead of giving 0.
WORD WordToBcd(LONG value) {
  if (value < 0 || value > 0xFFFF) return 0;  // the conversion's result on overflow
  return FwWordToBcd(static_cast<WORD>(value), nullptr);
}

}  // namespace

// The floor of 1 keeps a type without a size from giving a length of zero; DecodeValue refuses
// such a type.
int ValueBytes(const CScanTag& record) {
  if (record.dataType == DATATYPE_BOOLEAN) return 2;
  return std::max(1, static_cast<int>(GetDataTypeSize(record.dataType)));
}

bool IsBitWrite(const CScanTag& record) { return HasMask(record) && !record.flags.isArray; }

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  const bool masked = HasMask(record);
  // A Boolean is taken out of a whole word, so it needs two bytes. This length check is what lets
  // the Load calls below go without their own.
  const std::size_t need = record.dataType == DATATYPE_CHAR || record.dataType == DATATYPE_BYTE ? 1
                           : record.dataType == DATATYPE_BOOLEAN                                ? 2
                                                                 : GetDataTypeSize(record.dataType);
  if (need == 0 || data.size() < need) return false;
  switch (record.dataType) {
    case DATATYPE_BOOLEAN:
      // The mask is applied even when HasMask is false: all ones makes any set bit of the word
      // true, while 0 gives false.
      record.value.SetBool((Load<std::uint16_t>(data) & record.bitMask) != 0);
      return true;
    case DATATYPE_CHAR:
      record.value.SetChar(static_cast<std::int8_t>(data[0]));
      return true;
    case DATATYPE_BYTE:
      record.value.SetByte(data[0]);
      return true;
    case DATATYPE_SHORT:
    case DATATYPE_WORD: {
      const auto word = Load<std::uint16_t>(data);
      // A masked integer reads as 0 or 1, not as the bit in its place: word 0x0025 with mask
      // 0x0020 gives 1.
      const auto value = masked ? static_cast<std::uint16_t>((word & record.bitMask) != 0) : word;
      if (record.dataType == DATATYPE_SHORT) {
        record.value.SetShort(static_cast<SHORT>(value));
      } else {
        record.value.SetWord(value);
      }
      return true;
    }
    case DATATYPE_LONG:
    case DATATYPE_DWORD: {
      const auto dword = Load<std::uint32_t>(data);
      const auto value = masked ? static_cast<std::uint32_t>((dword & record.bitMask) != 0) : dword;
      if (record.dataType == DATATYPE_LONG) {
        record.value.SetLong(static_cast<LONG>(value));
      } else {
        record.value.SetDWord(value);
      }
      return true;
    }
    case DATATYPE_FLOAT:
      record.value.SetFloat(ReadFloat(Load<std::uint32_t>(data)));
      return true;
    case DATATYPE_BCD:
      record.value.SetWord(FwBcdToWord(Load<std::uint16_t>(data)));
      return true;
    case DATATYPE_LBCD:
      record.value.SetDWord(FwBcdToDword(Load<std::uint32_t>(data)));
      return true;
    default:
      return false;
  }
}

std::optional<std::vector<std::uint8_t>> WriteData(CScanTag& record, std::span<const std::uint8_t> word) {
  std::vector<std::uint8_t> out;
  const CVariantValue& value = record.writeValue;
  // Arrays come first and ignore any bit mask, in line with IsBitWrite, which is false for them.
  if (record.flags.isArray) {
    const auto* bytes = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(value).GetDataPtr());
    if (bytes == nullptr || value.GetDataSize() == 0) return std::nullopt;
    out.assign(bytes, bytes + value.GetDataSize());
    if (record.dataType == DATATYPE_BCD_ARRAY) {
      // The elements are unsigned 16-bit values, so the range check in WordToBcd cannot fail here.
      ConvertEach<std::uint16_t>(out, [](std::uint16_t w) { return WordToBcd(w); });
    } else if (record.dataType == DATATYPE_LBCD_ARRAY) {
      ConvertEach<std::uint32_t>(out, [](std::uint32_t d) { return FwDwordToBcd(d, nullptr); });
    }
    return out;
  }
  if (IsBitWrite(record)) {
    const bool on = value.GetBool();
    // The width follows both the type and the bytes supplied, and the result is as long as the
    // word it was built from: 4 bytes for a 4-byte type with a double word at hand, otherwise 2.
    // With fewer than two bytes the neighbouring bits are unknown, so nothing is returned.
    if (word.size() >= 4 && GetDataTypeSize(record.dataType) == 4) {
      Put(out, kit::WithBit(Load<std::uint32_t>(word), record.bitMask, on));
    } else if (word.size() >= 2) {
      Put(out, kit::WithBit(Load<std::uint16_t>(word), record.bitMask, on));
    } else {
      return std::nullopt;
    }
    return out;
  }
  switch (record.dataType) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      // Signed and unsigned words share this path, as the cast keeps the low 16 bits: -1 is sent
      // as 0xFFFF.
      Put(out, static_cast<std::uint16_t>(value.GetLong()));
      return out;
    case DATATYPE_LONG:
      Put(out, static_cast<std::uint32_t>(value.GetLong()));
      return out;
    case DATATYPE_DWORD:
      Put(out, static_cast<std::uint32_t>(value.GetDWord()));
      return out;
    case DATATYPE_FLOAT:
      Put(out, value.GetFloat());
      return out;
    case DATATYPE_BCD:
      Put(out, WordToBcd(value.GetLong()));
      return out;
    case DATATYPE_LBCD:
      Put(out, FwDwordToBcd(value.GetDWord(), nullptr));
      return out;
    default:
      return std::nullopt;
  }
}

// Other array types pass through untouched, and the length stays the same in either case.
void ConvertArrayRead(const CScanTag& record, std::span<std::uint8_t> data) {
  if (record.dataType == DATATYPE_BCD_ARRAY) {
    ConvertEach<std::uint16_t>(data, [](std::uint16_t w) { return FwBcdToWord(w); });
  } else if (record.dataType == DATATYPE_LBCD_ARRAY) {
    ConvertEach<std::uint32_t>(data, [](std::uint32_t d) { return FwBcdToDword(d); });
  }
}

}  // namespace nx::adkoyo
