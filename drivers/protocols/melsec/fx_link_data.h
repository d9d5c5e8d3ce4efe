// The data of FX computer-link answers as the read blocks hold it: a read in bit units of
// single points (one character per point, '0' clear and any other set) packed eight to a byte
// from bit 0; and the 32-bit counters, eight hexadecimal characters each with the high word
// first, stored low word first. Words read in word units are the computer link's own
// (ComputerLinkAnswerAssembler::Data).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nx::protocols::melsec {

std::vector<std::uint8_t> PointCharactersAsBits(std::span<const std::uint8_t> characters);

// `words`: the answer's words as Data() gives them (little-endian), two per counter.
std::vector<std::uint8_t> CounterWordsLowFirst(std::span<const std::uint8_t> words);

// The data characters of a 32-bit write: the value itself for a 32-bit counter, else its two
// halves exchanged so that the low word goes first.
std::string LongAsHex(std::uint32_t value, bool counter);

}  // namespace nx::protocols::melsec
