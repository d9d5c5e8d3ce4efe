// The eight DirectLOGIC models an Ethernet module serves and their memory: the range of each bit
// area and the V-memory regions, of which the block regions alone hold arrays and strings.
// Numbers are the controllers' octal ones, held here as their values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nx::ecom {

inline constexpr std::array<std::u16string_view, 8> kModelNames{u"DL-05",  u"DL-06",  u"DL-240", u"DL-250(-1)",
                                                                u"DL-260", u"DL-430", u"DL-440", u"DL-450"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

// The bit areas in the order of their address types.
enum class BitArea : std::uint8_t { X, Y, C, S, SP, T, CT, GX, GY };
inline constexpr std::size_t kBitAreaCount = 9;

// An inclusive range of octal numbers.
struct OctalRange {
  std::uint16_t low = 0;
  std::uint16_t high = 0;
  bool block = false;  // a V-memory block region
  bool Holds(std::uint32_t n) const { return n >= low && n <= high; }
};

// The index of the model named `name` (exactly); -1 when none is.
int ModelIndex(std::u16string_view name);

// The ranges of `area` on `model`: one or two (the special relays of some models), none when the
// model lacks the area.
std::span<const OctalRange> BitAreaRanges(int model, BitArea area);
// The model's V-memory regions in ascending order.
std::span<const OctalRange> VMemoryRegions(int model);

}  // namespace nx::ecom
