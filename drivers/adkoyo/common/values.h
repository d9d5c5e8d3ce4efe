// Value coding of the DirectLOGIC drivers: little-endian words as the controllers hold them, BCD and
// LBCD through the framework's conversions, bits of words by their mask, and floats whose
// exponent is all ones or all zeros read as 0.0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CScanTag;

namespace nx::adkoyo {

// The record's value from its data (`data`: the value's first byte). False for a type that has
// no coding or data too short for it.
bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data);

// The data bytes that write the record's write value; `word` is the word (or double word) that
// holds the tag's bit, for a bit write. Nothing for a value that has no coding here (Char, Byte).
std::optional<std::vector<std::uint8_t>> WriteData(CScanTag& record, std::span<const std::uint8_t> word);

// The bytes of the tag's value in its data: its type's size, a word for a bit.
int ValueBytes(const CScanTag& record);

// A bit write: the record has a bit mask and names a word whose other bits must be kept.
bool IsBitWrite(const CScanTag& record);

// An array read's bytes as the value holds them: BCD and LBCD elements converted in place.
void ConvertArrayRead(const CScanTag& record, std::span<std::uint8_t> data);

}  // namespace nx::adkoyo
