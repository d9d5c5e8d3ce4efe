// What a Toyopuc serial request sends and what its response fills: the block read of a block
// record (or of a tag read by itself), the write command of a tag's value, and the words of a
// response into the record's data, each word low byte first (a 32-bit value's low word first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CScanTag;

namespace nx::toyopuc::serial {

struct BlockReadExtent {
  char area = 0;
  std::uint16_t first = 0;
  std::uint16_t words = 0;
};
BlockReadExtent BlockReadOf(const CScanTag& record);

struct WriteCommand {
  std::string command;
  std::size_t dataLength = 0;  // of its response
};
// Nothing when the value cannot be sent.
std::optional<WriteCommand> WriteCommandOf(const CScanTag& record);

// The words read into a block's data, or decoded into a tag read by itself: false when they do
// not fill it.
bool StoreRead(CScanTag& record, std::span<const std::uint16_t> words);
// A member's value from its block's data.
bool DecodeFromBlock(CScanTag& record);

}  // namespace nx::toyopuc::serial
