// Tag values from and to the data of FINS frames. Words travel high byte first; a 32-bit value
// goes low word first in the 16-bit areas and high word first in the 32-bit ones (the CS index
// registers). A BCD suffix on an address reads a Word or DWord as BCD and a Short or Long as a
// sign bit above three or seven BCD digits. Block data keeps the frames' byte order, so that
// the same decoding serves a block's members, a tag read alone and the memory-map update after
// a write. Driver code: values are the framework's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/values/datatype.h"

class CVariantValue;

namespace nx::omron {

struct FinsValueForm {
  bool byteWide = false;  // a bit area: one byte per element, the value in bit 0
  bool wideArea = false;  // 32-bit elements
  bool bcdSuffix = false;
  std::uint32_t mask = 0;  // of a Boolean
};

// The bytes one value of `type` takes in a frame (1 for a bit area's Boolean).
std::size_t FinsValueBytes(DATATYPE type, const FinsValueForm& form);

// A scalar value from the start of `data`; false when the data is too short or the type has no
// form here.
bool DecodeFinsValue(DATATYPE type, const FinsValueForm& form, std::span<const std::uint8_t> data,
                     CVariantValue& value);

// `count` elements of `type` from `data` into an array's own storage; false when either is too
// short, or `data` is not whole elements.
bool DecodeFinsArray(DATATYPE type, const FinsValueForm& form, std::span<const std::uint8_t> data, std::size_t count,
                     std::span<std::uint8_t> elements);

// The frame data of a scalar write (Boolean: the word with the mask applied comes from the
// bit-write rule instead).
std::optional<std::vector<std::uint8_t>> EncodeFinsValue(DATATYPE type, const FinsValueForm& form,
                                                         const CVariantValue& value);

// The frame data of an array's `count` elements, from its own storage.
std::optional<std::vector<std::uint8_t>> EncodeFinsArray(DATATYPE type, const FinsValueForm& form,
                                                         std::span<const std::uint8_t> elements, std::size_t count);

// A string's bytes as a write sends them: the text and its terminating zero, rounded up to
// whole words and cut at `length`; low-byte-first strings swapped in each word.
std::vector<std::uint8_t> FinsStringBytes(const std::string& text, std::size_t length, bool lowByteFirst);

// The text of a string read: the bytes in order (swapped in each word for low-byte-first
// strings), cut at `length` and at the first zero.
std::string FinsStringText(std::span<const std::uint8_t> data, std::size_t length, bool lowByteFirst);

}  // namespace nx::omron
