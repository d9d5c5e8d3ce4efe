// GE Ethernet tag values from the bytes of their block (little-endian registers, discrete bits
// by their mask), and the bytes a write sends: a Boolean of discrete memory as its mask or 0, a
// bit of word memory as the whole word it changes, BCD converted, a string in ANSI zero-padded
// to whole registers (the bytes of each swapped where the address asks). System variables
// take their value from their place in the service's reply: the time and date as the
// hexadecimal text of its 7 bytes, its fields as BCD bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CScanTag;

namespace nx::ge::srtp {

// The record's value from `data`, the tag's bytes of its block (an array: its own data); false
// when the data is too short or the type has no value here.
bool DecodeGeValue(CScanTag& record, std::span<const std::uint8_t> data);

// The bytes of the record's write; `word`, for a bit of word memory, the word the bit goes
// into. None for a value that gives no write.
std::optional<std::vector<std::uint8_t>> GeWriteBytes(const CScanTag& record, std::uint16_t word);

}  // namespace nx::ge::srtp
