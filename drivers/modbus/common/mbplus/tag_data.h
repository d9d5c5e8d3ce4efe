// What the drivers on the layer decode from a tag's data and encode into it alike: the global
// data words of a node, and a Boolean tag's bit of a coil byte or of a register.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/kit/values/register_values.h"
#include "platform/win/types.h"

class CVariantValue;

namespace nx::mbplus {

// A global data tag's value from its node's global data: a count word, then the node's words
// in host order, the tag's from word `word` on (a value of two or four words in `order`). With
// `bitMask`, a Boolean is that bit of its word; without, a Boolean is not decoded. False when
// the node sent fewer words than the tag takes or the data is short.
bool DecodeGlobalData(std::span<const BYTE> data, int type, std::uint16_t word, const nx::kit::WordOrder& order,
                      std::optional<std::uint16_t> bitMask, CVariantValue& value);

// Where a Boolean tag's bit lies in its data: in its coil byte (the mask's low byte), or in its
// register, whose two bytes come high byte first or not; a register's mask is laid out for the
// register's wire bytes read in host order.
struct TagBit {
  std::uint16_t mask = 0;
  bool coil = false;
  bool highByteFirst = true;
};

// The bit's value from the data; false when the data is too short.
bool DecodeTagBit(const TagBit& bit, std::span<const BYTE> data, CVariantValue& value);

// The value into the data: a value other than 0 sets the bit, 0 clears it, and the other bits
// are kept. False for a value that does not convert to a number and for data too short.
bool EncodeTagBit(const TagBit& bit, const CVariantValue& value, std::span<BYTE> data);

}  // namespace nx::mbplus
