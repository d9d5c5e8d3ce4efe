// Tag values of the 505 Ethernet driver from the block data and back into the words a write
// sends. Words lie high byte first and a 32-bit value's more significant word first. A tag with
// a bit reads the bit (as a Boolean, or 0 or 1 in a number), and writes its whole word (or
// 32-bit element) with the bit set or cleared. Strings: two characters a word, exchanged in
// the "L" order; a "C" range ends at its first zero byte, a "P" range starts with its length
// byte; plain ranges are padded with blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CScanTag;

namespace nx::ti505 {

// The record's value from its data (`data`: its bytes from its offset on); false when the data
// is too short or the value has no form here.
bool DecodeEthernetValue(CScanTag& record, std::span<const std::uint8_t> data);

// A force-list tag's text as its value.
void SetForceListValue(CScanTag& record, const std::string& text);

// The bytes a plain write of the record's write value sends, words high byte first: a number
// in its 16 or 32 bits (BCD converted), an array element by element, a string as the rules
// above. A tag with a bit or a drum step needs `current`, the word, element or drum read before
// (its bytes high byte first), into which the value goes. Nothing when the value does not fit.
std::optional<std::vector<std::uint8_t>> EthernetWriteBytes(const CScanTag& record,
                                                            std::span<const std::uint8_t> current);

// Whether a write of the record goes after a read of what it changes: a bit or a drum step
// (whose word or drum the block data does not hold valid in `blockWord`).
bool WriteNeedsCurrent(const CScanTag& record);

// The bytes the write of the record reads first, or its value takes, from the block data.
std::size_t CurrentBytes(const CScanTag& record);

// Upper-case hex of `bytes`, four digits a word.
std::string HexOfBytes(std::span<const std::uint8_t> bytes);

}  // namespace nx::ti505
