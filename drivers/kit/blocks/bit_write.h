// The bit-write rule: a tag that is one bit of a word is written by sending the whole word, so
// the write needs the word's other bits. While the framework marks the tag's block data valid
// (the last read of its block was good) the bit is merged into the word as the block holds it
// and the write goes out at once; while it does not, the word is read from the device first and
// the bit merged into what that read returns.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class CScanTag;

namespace nx::kit {

// `word` with the bits of `mask` set (`on`) or cleared.
template <std::unsigned_integral Word>
constexpr Word WithBit(Word word, std::uint64_t mask, bool on) {
  return static_cast<Word>(on ? word | mask : word & ~mask);
}

// The `wordBytes` bytes of the record's word in its block data (`tagData`: what FwGetTagData
// gives for the record) while they are valid; nothing when the word must be read first: the last
// block read was not good, the record has no block data, or it is an array (whose data is its
// own value, not a block's).
std::optional<std::span<const std::uint8_t>> ValidBlockWord(const CScanTag& record, const void* tagData,
                                                            std::size_t wordBytes);

}  // namespace nx::kit
