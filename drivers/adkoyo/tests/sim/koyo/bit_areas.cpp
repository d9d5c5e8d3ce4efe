/*
 * Turns a controller bit address into a word and a bit of V-memory and changes that bit, using a
 * table that pairs the start of each area's bits with its first word.
 */
#include "drivers/adkoyo/tests/sim/koyo/bit_areas.h"

#include <array>

namespace nx::sim {
namespace {

struct BitArea {
  std::uint16_t bitBase;
  std::uint16_t wordBase;
};
// In ascending bit addresses: GX, GY, X, Y, C, S, T, CT, SP.
constexpr std::array<BitArea, 9> kBitAreas{{{0xC000, 0x4000},
                                            {0xD000, 0x4080},
                                            {0xE000, 0x4100},
                                            {0xE800, 0x4140},
                                            {0xF000, 0x4180},
                                            {0xF800, 0x4200},
                                            {0xFC00, 0x4240},
                                            {0xFD00, 0x4260},
                                            {0xFE00, 0x4280}}};

}  // namespace

void SetAreaBit(std::vector<std::uint16_t>& words, std::uint16_t bitAddress, bool on) {
  const BitArea* area = nullptr;
  for (const BitArea& candidate : kBitAreas) {
    // The last area whose base is not above the address wins, so the table must stay in ascending
    // order.
    if (bitAddress >= candidate.bitBase) area = &candidate;
  }
  if (area == nullptr) return;
  // For 0xE010 the area base is 0xE000 and n is 16: word 0x4100 + 1, bit 0.
  const unsigned n = bitAddress - area->bitBase;
  std::uint16_t& word = words[static_cast<std::uint16_t>(area->wordBase + n / 16)];
  const auto mask = static_cast<std::uint16_t>(1u << (n % 16));
  word = static_cast<std::uint16_t>(on ? word | mask : word & ~mask);
}

}  // namespace nx::sim
