// The embedded service of one Logix tag in a read/write request, addressed by its symbol: Read
// Tag Fragmented for a read (a block request reads its block's elements), Write Tag Fragmented
// for a write of the value in the tag's CIP type, Read Modify Write for a write of a bit; with
// the most bytes its reply can take, so that requests are packed within their limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "drivers/ab_pccc/cipnet/block_requests.h"

class CScanTag;

namespace nx::cipnet {

struct TagService {
  std::vector<std::uint8_t> request;
  std::size_t replySize = 0;
};

// The read of the tag's value from `byteOffset` on (a fragmented read goes on from where its
// last fragment ended), or of its block when `block` is given. Nothing without a request path.
std::optional<TagService> BuildTagRead(const CScanTag& tag, const BlockRead* block, std::uint32_t byteOffset = 0);
// The write of the tag's write value; nothing when its CIP type is not known yet or the value
// cannot be encoded in it.
std::optional<TagService> BuildTagWrite(CScanTag& tag);

// The elements a read of the tag asks for: a String's characters, an array's elements, else 1.
std::uint16_t ElementCountOf(const CScanTag& tag);

}  // namespace nx::cipnet
