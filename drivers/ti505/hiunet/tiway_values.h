// Tag values of the TIWAY driver in the 505's word order: every 16-bit word high byte first, a
// 32-bit value's more significant word first, the byte memory types (DSC, DSP) a byte an
// element. A block holds its reply's data bytes as they came. A Boolean of SS, ACF or LCF is
// its mask over the two words with the first word in the low half; of other types its mask
// over its word.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/ti505/hiunet/tag_fields.h"
#include "platform/win/types.h"

class CScanTag;
class CVariantValue;

namespace nx::ti505 {

// The tag's value from `data`, the bytes at the tag's place (its block data at its offset, or
// its own read); false when `data` is too short or the type has no coding here.
bool DecodeTiwayValue(const CScanTag& record, std::span<const std::uint8_t> data, CVariantValue& value);

// An array's elements from a reply's data into its storage: each element from the wire order
// into the host's.
bool DecodeTiwayArray(const CScanTag& record, std::span<const std::uint8_t> data);

// The value bytes a write sends. `word`: for a bit, the word (or two words) that holds it, as
// the block or a read has it; the same bytes with the bit set or cleared go. For a drum step,
// the drum's presets likewise, with the step's value in its place. Nothing for a
// type that has no coding here (or a bit without its word).
std::optional<std::vector<std::uint8_t>> EncodeTiwayWrite(const CScanTag& record,
                                                          std::optional<std::span<const std::uint8_t>> word);

// A drum step's written value, held as the controller keeps it: 1 to 16.
std::uint8_t ClampedDrumStep(long value);

// Whether a Boolean write needs the word it goes into first: a bit of V, WX, WY, ACF or LCF.
bool IsWordBitWrite(const CScanTag& record);

}  // namespace nx::ti505
