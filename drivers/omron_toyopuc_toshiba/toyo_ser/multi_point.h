// The multi-point reads of a device's "#" tags: each pair of frames registers up to 128 words
// ("RDA", each word a point of its area) and reads them ("RDM"); a member of two bytes (a
// Boolean, a byte, a 16-bit value) takes one point, of four bytes two in a row, and a member
// whose words are points already shares them; a member that does not fit waits for the next
// pair. The pairs of one read go until every member scanned has had its turn
// (multi_point_turns.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/blocks/request_packing.h"
#include "drivers/protocols/toyopuc/ascii_frames.h"

class CScanTag;

namespace nx::toyopuc::serial {

// The points of one register frame and where their words go.
class MultiPointFrame {
 public:
  MultiPointFrame();

  // Places a member of `size` bytes of area `area` at word `word`, its data at `destination`
  // in the block's data (its offset): false when it does not fit this frame.
  bool Place(std::size_t area, std::uint16_t word, std::size_t size, std::uint32_t destination);
  std::size_t Points() const { return m_points.size(); }
  // The register command of the points.
  std::string Register() const;
  // The words of the read's response into the block's data (low byte first), which starts at
  // `blockOffset`: false when a point lies outside it or a word is missing.
  bool Store(std::span<const std::uint16_t> words, std::span<std::uint8_t> block, std::uint32_t blockOffset) const;

 private:
  struct Entry {
    ascii::Point point;
    std::uint32_t destination = 0;
  };
  // The points the member's words need that are not there yet.
  std::vector<Entry> Missing(std::size_t area, std::uint16_t word, std::size_t words, std::uint32_t destination) const;

  kit::RequestPacker m_packer;
  std::vector<Entry> m_points;
};

// The multi-point read of a block record under way: its members' turns and the frame of the
// moment.
class MultiPointRead {
 public:
  // A new read: every member waits for its turn.
  explicit MultiPointRead(CScanTag& block);

  // The next frame of the members still waiting; false when no member is left to read.
  bool PlanFrame();
  const MultiPointFrame& Frame() const { return m_frame; }
  // The present frame's words stored, its members updated. False when they do not fit the
  // block.
  bool Complete(std::span<const std::uint16_t> words);

 private:
  CScanTag* m_block;
  MultiPointFrame m_frame;
};

}  // namespace nx::toyopuc::serial
