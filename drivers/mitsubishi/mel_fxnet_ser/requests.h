// The FX Net driver's requests from its scan tags: the read of a block (or of a tag read on its
// own) with the head device and number of points its placement gives, and what its answer
// must hold; the write of a tag's value in bit or word units; and the range a refused read
// names in its message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CScanTag;

namespace nx::mitsubishi {

struct FxNetRead {
  std::vector<std::uint8_t> frame;
  bool packedBits = false;     // read in bit units, the answer packed 16 points to a word
  bool bitOffset = false;      // one character a point, the block's offsets in bits
  std::uint32_t firstBit = 0;  // a bit-offset block: the first point's bit in its byte
  bool longCounter = false;
  std::size_t expectedCharacters = 0;
  // The first and the end address of the range, as the PLC's manuals write them.
  std::string first;
  std::string end;
};

FxNetRead BuildFxNetRead(const CScanTag& record, std::uint8_t station);

// The answer's data characters as the block holds them.
std::vector<std::uint8_t> FxNetBlockData(const FxNetRead& read, std::span<const std::uint8_t> characters,
                                         std::span<const std::uint8_t> words);

struct FxNetWrite {
  std::vector<std::uint8_t> frame;
  // What the tag's data holds of the value once it is written.
  std::vector<std::uint8_t> written;
};

// Nothing when the write value has no form in the tag's type. `tagData`: the tag's data in
// its block (null: none), into which a written bit is merged.
std::optional<FxNetWrite> BuildFxNetWrite(const CScanTag& record, std::uint8_t station, const void* tagData);

}  // namespace nx::mitsubishi
