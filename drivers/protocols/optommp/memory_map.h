// Where an item of a point (and module) lives in the I/O unit's memory map: the block it is
// read in with its neighbours (a page or a group of records read whole) and its offset there,
// or the address it is read at alone; where it is written (one address, or an address for on
// and one for off); and the form of its masks. Addresses are the low 32 bits of the 48-bit
// memory-map address, whose high 16 bits are 0xFFFF.
#pragma once

#include <cstdint>
#include <optional>

namespace nx::protocols::optommp {

inline constexpr std::uint32_t kPowerUpClearAddress = 0xF0380000;

enum class MaskForm : std::uint8_t {
  None,
  Clear,  // an 8-byte mask of the points to clear
  OnOff,  // a 16-byte on mask and off mask
};

struct ItemBlock {
  std::uint32_t base = 0;    // the block's first address
  std::uint32_t size = 0;    // bytes the block holds
  std::uint32_t offset = 0;  // the item's first byte in the block
};

struct ItemPlace {
  std::optional<ItemBlock> block;  // read in this block
  std::uint32_t readAddress = 0;   // read alone here when there is no block
  std::optional<std::uint32_t> writeAddress;
  std::optional<std::uint32_t> onAddress;  // with offAddress: true and false written apart
  std::optional<std::uint32_t> offAddress;
  MaskForm mask = MaskForm::None;
  // Bytes of the item's value in a block: its 64-bit point mask, a string record or a word.
  std::uint32_t valueBytes = 4;
};

// The place of item `itemCode` for point `point` of module `module`; the point and module are
// taken to be in the item's ranges.
ItemPlace PlaceOf(int itemCode, std::uint32_t point, std::uint32_t module);

// The byte and bit of point `point` in a point mask of `maskBytes` bytes, most significant byte
// first (point 0 is bit 0 of the last byte).
struct MaskBit {
  std::uint32_t byte = 0;
  std::uint8_t bit = 0;
};
MaskBit MaskBitOf(std::uint32_t point, std::uint32_t maskBytes);

}  // namespace nx::protocols::optommp
