// Conversions between the CIP elementary values of a Logix controller and the values of the
// server's tags: the encoders turn a tag's write value into the data of a write request, the
// scalar decoders turn one value of a reply into the tag's read value, and the block decoders
// an array or string reply. Each either converts or refuses the pair of CIP type and data type;
// a refusal changes nothing. The controller's integers are signed: they keep their sign where
// they widen (a SINT of -6 reads -6 in a Long, Float or String tag, 65530 in a Word tag), a type
// of their own width takes their bits, and into a narrower type they clamp to its maximum as
// unsigned numbers. BCD types and bits take the bits as they are; reals become integers by
// truncation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/ab_pccc/cipnet/tags/bool_arrays.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::cipnet {

// What the conversions need to know of a tag.
struct CipTagShape {
  int dataType = 0;                // the server's data type, array forms included
  std::uint32_t elementCount = 1;  // rows x columns of an array tag
  std::uint16_t stringLength = 0;  // characters of a String tag
  bool bitAddressed = false;       // the tag selects a bit of the value (the bit mask)
  bool packedBool = false;         // a BOOL member packed in a host word: the mask picks it
  std::uint32_t bitMask = kAllBits;
  BoolArrayLayout bools;  // of a Boolean Array tag
};

// The write value as `count` elements of the CIP type (1 for a scalar tag, rows x columns for
// an array tag, the string length for a String tag, the number of 32-bit words for DWORD); a
// String write of characters gives back the count it sends. Empty when refused.
std::vector<std::uint8_t> EncodeCipValue(const CipTagShape& tag, CVariantValue& write, std::uint8_t cipType,
                                         std::uint16_t& count);

// One value of the CIP type (its bytes, low byte first) into the read value.
bool DecodeCipValue(const CipTagShape& tag, std::uint8_t cipType, std::span<const std::uint8_t> data,
                    CVariantValue& read);

// The elements of an array or string reply into the read value (an array tag's value holds
// rows x columns elements already).
bool DecodeCipBlock(const CipTagShape& tag, std::uint8_t cipType, std::span<const std::uint8_t> data,
                    CVariantValue& read);

}  // namespace nx::cipnet
