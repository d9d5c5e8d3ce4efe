// Tag values from register data as it came off the wire (16-bit registers, high byte first
// unless the device swaps them), and back: the framework's data types over the byte, word and
// double-word orders of the device (drivers/protocols/common/word_order.h). Every read is
// bounded by the span it is given; a span too short for the value fails the decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/values/datatype.h"
#include "drivers/protocols/common/word_order.h"
#include "platform/win/types.h"

class CVariantValue;

namespace nx::kit {

using nx::protocols::WordOrder;

// Wire bytes of one value of a register data type (Short, Word, BCD 2; Long, DWord, Float,
// LBCD 4; Double 8: Short to LBCD, sized by the data-type table); 0 for the others.
inline std::size_t RegisterValueBytes(DATATYPE type) {
  return type >= DATATYPE_SHORT && type <= DATATYPE_LBCD ? GetDataTypeSize(type) : 0;
}

// Short, Word, Long, DWord, Float, Double, BCD or LBCD from the start of `wire`. Floats and
// doubles whose exponent bits are all ones or all zeros read as 0. False for any other type
// or when `wire` is too short.
bool DecodeRegisterValue(DATATYPE type, std::span<const BYTE> wire, WordOrder order, CVariantValue& value);

// A bit of the register at the start of `wire`: `mask` selects it in the register's value.
bool DecodeRegisterBit(std::span<const BYTE> wire, std::uint16_t mask, WordOrder order, CVariantValue& value);

// A coil: `mask` selects it in the first byte of `wire` (coils are packed from bit 0 up).
bool DecodeCoil(std::span<const BYTE> wire, std::uint8_t mask, CVariantValue& value);

// A group of `bits` coils (1 to 16) read as one Word: up to 32 bits from `wire`, low byte
// first, shifted right by `shift`.
bool DecodeCoilGroup(std::span<const BYTE> wire, unsigned shift, unsigned bits, CVariantValue& value);

// Every element of an array tag from the wire into `elements`, the array's own storage of
// `count` elements of `type` (a scalar type: Boolean elements are 16-bit 0 or 0xFFFF from
// packed coils, the register types as DecodeRegisterValue reads them). False when `wire` or
// `elements` is too short or the type has no array form here.
bool DecodeArray(DATATYPE type, std::span<const BYTE> wire, WordOrder order, std::size_t count,
                 std::span<BYTE> elements);

// The wire bytes of a register data type's value (BCD and LBCD converted); false for any
// other type or when `wire` is shorter than RegisterValueBytes(type). A BCD value too large
// for its digits goes as 0.
bool EncodeRegisterValue(DATATYPE type, const CVariantValue& value, WordOrder order, std::span<BYTE> wire);

// The wire bytes of `count` elements of an array tag's storage; false as EncodeRegisterValue.
bool EncodeRegisterArray(DATATYPE type, std::span<const BYTE> elements, std::size_t count, WordOrder order,
                         std::span<BYTE> wire);

}  // namespace nx::kit
