// The programming port's memory jobs: where a tag's data lies in the controller's memory (the
// start addresses learned at start-up plus the offset inside the area, counted in bytes or,
// in word-addressed memory, in words), the read and write payloads in the 2- and 4-byte
// address forms, the write data by data type, and what a read's reply gives the tag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/siemens/s5_common/s5_addresses.h"

class CScanTag;

namespace nx::s5_as511 {

// What start-up learned of the controller's memory.
struct As511Memory {
  bool known = false;          // the configuration was read
  bool extended = false;       // 4-byte addresses; the start addresses are then x 16
  bool wordAddressed = false;  // an address counts 16-bit words
  // Inputs, outputs, flags, timers, counters, then data blocks 1 to 255 at [5 + n]; 0: none.
  std::array<std::uint32_t, 5 + 256> start{};

  static constexpr std::size_t kDataBlocks = 5;
  std::uint32_t Scaled(std::uint16_t word) const { return extended ? std::uint32_t{word} * 16 : word; }
};

struct MemoryRange {
  std::uint32_t start = 0;
  std::uint32_t count = 0;  // bytes, or words in word-addressed memory
};

// The memory a read of the record (a tag, a block or a bit's word) covers; nothing when its
// data block is not in the controller.
std::optional<MemoryRange> RangeOf(const s5::S5Address& address, const As511Memory& memory);

// The reply header before a read's data.
std::size_t ReplyHeaderBytes(const As511Memory& memory);

std::vector<std::uint8_t> ReadPayload(const MemoryRange& range, const As511Memory& memory);

// The write payload of the record's value; `current`: the word (or byte) the write changes, as
// just read. Nothing for a value with no write data or a data block the controller lacks.
std::optional<std::vector<std::uint8_t>> WritePayload(CScanTag& record, std::span<const std::uint8_t> current,
                                                      const As511Memory& memory);

// The data of a read's reply as the tag holds it: input, output and flag bytes taken from the
// low bytes of their words in word-addressed memory, a counter's edge bits dropped. Nothing
// when the reply carries no data.
std::optional<std::vector<std::uint8_t>> ReplyData(const s5::S5Address& address, std::span<const std::uint8_t> reply,
                                                   const As511Memory& memory);

// The value of a single tag from its data.
bool DecodeTagValue(CScanTag& record);

}  // namespace nx::s5_as511
