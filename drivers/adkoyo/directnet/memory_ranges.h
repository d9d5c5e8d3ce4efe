// Which element numbers each DirectLOGIC model has, per memory form: the bit forms (inputs,
// outputs, relays, stages, timer and counter status, remote I/O, the DL305 shift registers and
// I/O points) and V-memory. Numbers are octal element numbers as written ("V40400" is 40400
// here), which is how the ranges are compared; the address check and the hints read them.
#pragma once

#include <cstdint>
#include <span>

namespace nx::directnet {

struct ElementRange {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
};

enum class BitForm : std::uint8_t { X, Y, C, S, T, CT, SP, GX, GY, SR, IO };
inline constexpr int kBitFormCount = 11;

// The ranges of a form on a model; empty when the model does not have the form.
std::span<const ElementRange> BitFormRanges(BitForm form, int model);

// The V-memory an address may name on a model; empty on the DL305 models. The DL-06, DL-250(-1),
// DL-260, DL-350 and DL-450 take every number up to 65535 (see `VMemoryUpTo65535`).
std::span<const ElementRange> VMemoryRanges(int model);
bool VMemoryUpTo65535(int model);

// The V-memory blocks the hints show, in their order.
std::span<const ElementRange> VMemoryHintBlocks(int model);

bool InRanges(std::span<const ElementRange> ranges, std::uint32_t number);

}  // namespace nx::directnet
