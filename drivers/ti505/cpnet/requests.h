// What the 505 Ethernet driver asks of a module for a read: the plain request's target and
// word count for a block (from its first member's data to its last) or a tag read alone, the
// packed sub-requests the same read splits into when its code has a packed segment, and the
// block data a good reply's words become.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/packed_task_codes.h"

class CScanTag;

namespace nx::ti505 {

struct CampRead {
  CampTarget target;
  std::uint16_t words = 0;
  bool wide = false;  // the elements are 32-bit: two words each
};

// The plain read of a block record or of a tag read on its own.
CampRead ReadOf(const CScanTag& record);

// The packed sub-requests of `read` (of fourteen words each, the last for the rest; a TI565's
// sixteen points in two of eight) with what each awaits; nothing when the code has no packed
// segment, the read is longer than a packed block may be, or its elements lie beyond what the
// segment words reach.
struct PackedRead {
  std::vector<std::string> subRequests;
  std::vector<PackedExpectation> expected;
};
std::optional<PackedRead> PackedReadOf(const CampRead& read, bool ti565);

// The block data of the words a good read gave: each word high byte first; on a TI565's
// discretes each word one point of a single block word (non-zero sets it).
std::vector<std::uint8_t> BlockDataOf(std::span<const std::uint16_t> words, bool ti565Discretes);

}  // namespace nx::ti505
