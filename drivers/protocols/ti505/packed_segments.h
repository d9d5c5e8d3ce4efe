// Where the packed task codes of CAMP find a memory type: per protocol data-type code, the
// segment code, the segment size (elements per page; 0 for the loop and alarm codes, which are
// addressed by their number) and whether offsets in a page start at 1.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace nx::ti505 {

struct Ti505PackedSegment {
  std::uint8_t code;
  std::uint8_t segment;
  std::uint16_t size;
  bool offsetFromOne;
};

std::span<const Ti505PackedSegment> Ti505PackedSegments();
// The row of `code`; the discrete codes 6, 7 and 8 have one only on a TI565. Null for a code
// that is never packed.
const Ti505PackedSegment* FindPackedSegment(std::uint8_t code, bool ti565);

// The two words that locate an element in a packed sub-request.
struct PackedLocation {
  std::uint16_t segmentWord = 0;
  std::uint16_t addressWord = 0;
};
// The location of the 1-based element `number` of `row` (`wide` for rows of 32-bit elements);
// nothing when its page or offset is beyond what the words hold.
std::optional<PackedLocation> LocatePacked(const Ti505PackedSegment& row, std::uint32_t number, bool wide);

}  // namespace nx::ti505
