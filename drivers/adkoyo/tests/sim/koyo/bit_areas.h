// The bit areas of a simulated DirectLOGIC controller: a bit address (the area's bit code plus
// the bit number) reaches a bit of the V-memory words the area is mapped onto.
#pragma once

#include <cstdint>
#include <vector>

namespace nx::sim {

// Sets or clears the bit at `bitAddress` in `words` (indexed by V-memory word address, 65536 of
// them); a bit address below every area changes nothing.
void SetAreaBit(std::vector<std::uint16_t>& words, std::uint16_t bitAddress, bool on);

}  // namespace nx::sim
