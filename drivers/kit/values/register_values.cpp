/*
 * Moves register values between wire bytes and variants or array storage through one common form,
 * a 64-bit integer holding the value's bits. Decoding reads the wire into those bits, with word
 * order and BCD already resolved, and then stores them in a variant or an array element; encoding
 * goes the other way and packs BCD just before the bits are written. The public functions check
 * type and lengths first, because the helpers take fixed-size pieces of the spans without
 * checking.
 */
#include "drivers/kit/values/register_values.h"

#include <bit>
#include <cstring>
#include <optional>

#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::kit {
namespace {

using nx::protocols::GetDouble;
using nx::protocols::GetFloat;
using nx::protocols::GetU16;
using nx::protocols::GetU32;
using nx::protocols::ZeroIfNotNormal;

// Bits of one register value in its native form (BCD already converted), from wire bytes of
// at least RegisterValueBytes(type).
std::uint64_t ReadWireBits(DATATYPE type, std::span<const BYTE> wire, WordOrder order) {
  switch (type) {
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
      return GetU16(wire.first<2>(), order);
    case DATATYPE_BCD:
      return FwBcdToWord(GetU16(wire.first<2>(), order));
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return GetU32(wire.first<4>(), order);
    case DATATYPE_LBCD:
      return FwBcdToDword(GetU32(wire.first<4>(), order));
    case DATATYPE_FLOAT:
      // A float travels as its bit pattern, not as a converted integer, so SetValue and
      // StoreElement can pass it on unchanged. The test for a normal number has to follow
      // GetFloat, since the exponent bits are in place only once the word order is applied.
      return std::bit_cast<std::uint32_t>(ZeroIfNotNormal(GetFloat(wire.first<4>(), order)));
    case DATATYPE_DOUBLE:
      return std::bit_cast<std::uint64_t>(ZeroIfNotNormal(GetDouble(wire.first<8>(), order)));
    default:
      return 0;
  }
}

// Only the width counts here: the value is already in wire form, so a Float and a DWord take the
// same path and the casts drop any higher bits.
void WriteWireBits(DATATYPE type, std::uint64_t bits, WordOrder order, std::span<BYTE> wire) {
  switch (RegisterValueBytes(type)) {
    case 2:
      nx::protocols::PutU16(static_cast<std::uint16_t>(bits), order, wire.first<2>());
      break;
    case 4:
      nx::protocols::PutU32(static_cast<std::uint32_t>(bits), order, wire.first<4>());
      break;
    case 8:
      nx::protocols::PutU64(bits, order, wire.first<8>());
      break;
    default:
      break;
  }
}

// Native bits of a variant's value for the wire (BCD converted; too large gives 0).
std::uint64_t ValueBits(DATATYPE type, const CVariantValue& value) {
  switch (type) {
    case DATATYPE_SHORT:
      // Going through the unsigned type of the same width keeps the sign out of the upper bits: -2
      // gives 0xFFFE, not a 64-bit run of ones.
      return static_cast<std::uint16_t>(value.GetShort());
    case DATATYPE_WORD:
      return value.GetWord();
    case DATATYPE_BCD:
      return FwWordToBcd(value.GetWord(), nullptr);
    case DATATYPE_LONG:
      return static_cast<std::uint32_t>(value.GetLong());
    case DATATYPE_DWORD:
      return value.GetDWord();
    case DATATYPE_LBCD:
      return FwDwordToBcd(value.GetDWord(), nullptr);
    case DATATYPE_FLOAT:
      return std::bit_cast<std::uint32_t>(value.GetFloat());
    case DATATYPE_DOUBLE:
      return std::bit_cast<std::uint64_t>(value.GetDouble());
    default:
      return 0;
  }
}

void SetValue(DATATYPE type, std::uint64_t bits, CVariantValue& value) {
  switch (type) {
    case DATATYPE_SHORT:
      // The 16 bits are cut out first and then read as signed, so 0xFFFE becomes -2.
      value.SetShort(static_cast<SHORT>(static_cast<std::uint16_t>(bits)));
      break;
    case DATATYPE_WORD:
    // BCD shares Word's setter because ReadWireBits has already made it binary: the register
    // 0x1234 arrives here as 1234.
    case DATATYPE_BCD:
      value.SetWord(static_cast<WORD>(bits));
      break;
    case DATATYPE_LONG:
      value.SetLong(static_cast<LONG>(static_cast<std::uint32_t>(bits)));
      break;
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
      value.SetDWord(static_cast<DWORD>(bits));
      break;
    case DATATYPE_FLOAT:
      value.SetFloat(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      break;
    case DATATYPE_DOUBLE:
      value.SetDouble(std::bit_cast<double>(bits));
      break;
    default:
      break;
  }
}

// An array element in the array's storage, `size` bytes of the host's own layout.
void StoreElement(std::uint64_t bits, std::size_t size, BYTE* element) {
  // The value is narrowed to the element's width before the copy, because the first bytes of the
  // 64-bit integer are its low part only on a little-endian host. With memcpy the element needs no
  // alignment.
  switch (size) {
    case 2: {
      const auto narrow = static_cast<std::uint16_t>(bits);
      std::memcpy(element, &narrow, sizeof narrow);
      break;
    }
    case 4: {
      const auto narrow = static_cast<std::uint32_t>(bits);
      std::memcpy(element, &narrow, sizeof narrow);
      break;
    }
    default:
      std::memcpy(element, &bits, sizeof bits);
      break;
  }
}

// Counterpart of StoreElement. The element is widened without its sign, so a Short of -2 comes
// back as 0xFFFE, which is enough for WriteWireBits.
std::uint64_t LoadElement(std::size_t size, const BYTE* element) {
  switch (size) {
    case 2: {
      std::uint16_t narrow = 0;
      std::memcpy(&narrow, element, sizeof narrow);
      return narrow;
    }
    case 4: {
      std::uint32_t narrow = 0;
      std::memcpy(&narrow, element, sizeof narrow);
      return narrow;
    }
    default: {
      std::uint64_t bits = 0;
      std::memcpy(&bits, element, sizeof bits);
      return bits;
    }
  }
}

// Array storage holds BCD elements in binary, as DecodeArray leaves them, so they are packed into
// digits here; ValueBits does the same for a variant.
std::uint64_t ToWireBcd(DATATYPE type, std::uint64_t native) {
  if (type == DATATYPE_BCD) return FwWordToBcd(static_cast<WORD>(native), nullptr);
  if (type == DATATYPE_LBCD) return FwDwordToBcd(static_cast<DWORD>(native), nullptr);
  return native;
}

bool DecodeBooleanArray(std::span<const BYTE> wire, std::size_t count, std::span<BYTE> elements) {
  // The wire length rounds up to whole bytes: 10 coils need 2 bytes of wire and 20 bytes of
  // storage.
  if (wire.size() < (count + 7) / 8 || elements.size() < count * 2) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // Coil 9, for example, is bit 1 of byte 1.
    const bool on = (wire[i / 8] >> (i % 8) & 1) != 0;
    StoreElement(on ? 0xFFFF : 0, 2, elements.data() + 2 * i);
  }
  return true;
}

}  // namespace

bool DecodeRegisterValue(DATATYPE type, std::span<const BYTE> wire, WordOrder order, CVariantValue& value) {
  const std::size_t size = RegisterValueBytes(type);
  if (size == 0 || wire.size() < size) return false;
  SetValue(type, ReadWireBits(type, wire, order), value);
  return true;
}

bool DecodeRegisterBit(std::span<const BYTE> wire, std::uint16_t mask, WordOrder order, CVariantValue& value) {
  if (wire.size() < 2) return false;
  // The mask applies after the byte order: 80 00 with mask 0x8000 is true with the high byte
  // first, but false with swapped bytes, where the value is 0x0080.
  value.SetBool((GetU16(wire.first<2>(), order) & mask) != 0);
  return true;
}

bool DecodeCoil(std::span<const BYTE> wire, std::uint8_t mask, CVariantValue& value) {
  if (wire.empty()) return false;
  value.SetBool((wire[0] & mask) != 0);
  return true;
}

bool DecodeCoilGroup(std::span<const BYTE> wire, unsigned shift, unsigned bits, CVariantValue& value) {
  // With a shift of at most 15 and a width of at most 16 the group ends at bit 30 or below, so it
  // fits in the 32 packed bits.
  if (wire.empty() || bits == 0 || bits > 16 || shift > 15) return false;
  std::uint32_t packed = 0;
  // At most four bytes are taken; those the wire lacks count as 0.
  for (std::size_t i = 0; i < wire.size() && i < 4; ++i) packed |= static_cast<std::uint32_t>(wire[i]) << (8 * i);
  // For 00 80 01 00, shift 15 and 2 bits, packed is 0x00018000, the shift leaves 3 and the mask 3
  // keeps it.
  value.SetWord(static_cast<WORD>((packed >> shift) & ((1u << bits) - 1)));
  return true;
}

bool DecodeArray(DATATYPE type, std::span<const BYTE> wire, WordOrder order, std::size_t count,
                 std::span<BYTE> elements) {
  // Booleans branch off before the size check, which would refuse them because they have no
  // register width. Word order plays no part for packed coils.
  if (type == DATATYPE_BOOLEAN) return DecodeBooleanArray(wire, count, elements);
  const std::size_t wireSize = RegisterValueBytes(type);
  const std::size_t elementSize = GetDataTypeSize(type);
  // The width is tested first so that nothing is divided by 0, and dividing the lengths instead of
  // multiplying the count means that a huge count can't overflow.
  if (wireSize == 0 || wire.size() / wireSize < count || elements.size() / elementSize < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    StoreElement(ReadWireBits(type, wire.subspan(i * wireSize), order), elementSize, elements.data() + i * elementSize);
  }
  return true;
}

bool EncodeRegisterValue(DATATYPE type, const CVariantValue& value, WordOrder order, std::span<BYTE> wire) {
  const std::size_t size = RegisterValueBytes(type);
  if (size == 0 || wire.size() < size) return false;
  WriteWireBits(type, ValueBits(type, value), order, wire);
  return true;
}

bool EncodeRegisterArray(DATATYPE type, std::span<const BYTE> elements, std::size_t count, WordOrder order,
                         std::span<BYTE> wire) {
  const std::size_t wireSize = RegisterValueBytes(type);
  const std::size_t elementSize = GetDataTypeSize(type);
  // Boolean has no path of its own here, unlike in DecodeArray, so its width of 0 makes the call
  // fail.
  if (wireSize == 0 || wire.size() / wireSize < count || elements.size() / elementSize < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t native = LoadElement(elementSize, elements.data() + i * elementSize);
    WriteWireBits(type, ToWireBcd(type, native), order, wire.subspan(i * wireSize));
  }
  return true;
}

}  // namespace nx::kit
