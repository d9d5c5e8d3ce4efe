// The multi-point reads of a device's "#" tags: each frame asks for up to 128 words by word
// address (64 by byte address with their program number), each word a point; a member of one
// byte takes half a point (the two bytes of a word share it), of two bytes a point, of four bytes
// two in a row; a member that does not fit waits for the next frame. The frames of one read go
// until every member scanned has had its turn, each frame's members updated when it completes,
// the block once the last has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/blocks/request_packing.h"
#include "drivers/protocols/toyopuc/binary_frames.h"

class CScanTag;

namespace nx::toyopuc::eth {

// The points of one frame and where their words go.
class MultiPointFrame {
 public:
  explicit MultiPointFrame(bool programs);

  // Places a member of `size` bytes (1, 2 or 4) at byte address `byteAddress`, its data at
  // `destination` in the block's data (its offset): false when it does not fit this frame.
  bool Place(std::uint16_t byteAddress, std::uint8_t program, std::size_t size, std::uint32_t destination);
  std::size_t Points() const { return m_entries.size(); }
  Bytes Frame() const;
  // The response's two bytes a point into the block's data, which starts at `blockOffset`:
  // false when a point lies outside it or the data are short.
  bool Store(std::span<const std::uint8_t> data, std::span<std::uint8_t> block, std::uint32_t blockOffset) const;

 private:
  struct Entry {
    std::uint16_t word = 0;   // the word's index (byte address / 2)
    std::uint16_t point = 0;  // as the frame carries it: a word address, or a byte address
    std::uint8_t program = 0;
    bool whole = false;
    bool high = false;  // the high byte alone (the response's second)
    std::uint32_t destination = 0;
  };
  Entry* Find(std::uint16_t word);
  Entry MakeEntry(std::uint16_t byteAddress, std::uint8_t program, std::uint32_t destination) const;

  bool m_programs;
  kit::RequestPacker m_packer;
  std::vector<Entry> m_entries;
};

// The multi-point read of a block record under way: its members' turns and the frame of the
// moment.
class MultiPointRead {
 public:
  // A new read: every member waits for its turn.
  explicit MultiPointRead(CScanTag& block);

  // The next frame of the members still waiting (those no longer scanned are done without a
  // frame); false when no member is left to read.
  bool PlanFrame();
  const MultiPointFrame& Frame() const { return m_frame; }
  // The present frame's response: its words stored, its members updated (those no longer
  // scanned given back). False when the data do not fit the block.
  bool Complete(std::span<const std::uint8_t> data);

 private:
  CScanTag* m_block;
  bool m_programs;
  MultiPointFrame m_frame;
};

}  // namespace nx::toyopuc::eth
