// The Host Link frame as the simulated Omron controllers see it: "@", the unit in two decimal
// digits, the text, the FCS (the XOR of every character before it, in two upper-case hexadecimal
// digits), "*" and CR. Shared by the controllers on a Host Link line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tests/sim/codec.h"

namespace nx::sim::hostlink_line {

// Characters after the text: the FCS, "*" and CR.
inline constexpr std::size_t kTrailer = 4;

// The value of a hexadecimal digit (upper case), or -1.
int Digit(std::uint8_t c);
void PutHex(std::string& text, std::uint8_t byte);
std::uint8_t Xor(std::span<const std::uint8_t> characters);
// Whether the frame's FCS is the XOR of the characters before it.
bool FcsMatches(std::span<const std::uint8_t> frame);
// The unit of a frame, or -1.
int UnitOf(std::span<const std::uint8_t> frame);
// The length of the frame at the head of `input` once its "*" CR has come; 0 before.
std::size_t FrameLength(std::span<const std::uint8_t> input);
// "@", the unit, `text`, the FCS, "*" and CR.
Bytes Framed(std::uint8_t unit, const std::string& text);
// The FCS of a frame recomputed after it was changed; a broken FCS.
void FixFcs(Bytes& frame);
bool BreakFcs(Bytes& frame);

}  // namespace nx::sim::hostlink_line
