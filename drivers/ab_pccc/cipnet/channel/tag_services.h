// The embedded service of one Logix tag in a read/write request, addressed by its symbol: Read
// Tag Fragmented for a read (a block request reads its block's elements), Write Tag Fragmented
// for a write of the value in the tag's CIP type (in pieces when it is long), Read Modify Write
// for a write of a bit; with
// the most bytes its reply can take, so that requests are packed within their limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "drivers/ab_pccc/cipnet/tags/block_requests.h"
#include "drivers/protocols/enip/fragments.h"

class CScanTag;

namespace nx::cipnet {

// A value written with Write Tag Fragmented, encoded in its CIP type, and the pieces it goes
// in: one, or for an array or String value that reaches the tag's room in one request
// (`replyRoom`), pieces of that room, the last shorter.
struct WriteValue {
  std::vector<std::uint8_t> path;  // the request path every piece goes to
  std::uint8_t cipType = 0;
  std::uint16_t elementCount = 0;
  std::vector<std::uint8_t> data;
  std::vector<enip::WriteFragment> fragments;
};

struct TagService {
  std::vector<std::uint8_t> request;
  std::size_t replySize = 0;
  // A write in more than one piece: its value, kept until the last piece went. This request
  // carries the first piece.
  std::shared_ptr<const WriteValue> fragmented;
};

// The read of the tag's value from `byteOffset` on (a fragmented read goes on from where its
// last fragment ended), or of its block when `block` is given. Nothing without a request path.
std::optional<TagService> BuildTagRead(const CScanTag& tag, const BlockRead* block, std::uint32_t byteOffset = 0);
// The write of the tag's write value, to `path` (a physical path) or else to the tag's symbol;
// nothing when its CIP type is not known yet or the value cannot be encoded in it.
std::optional<TagService> BuildTagWrite(CScanTag& tag, std::vector<std::uint8_t> path = {});
// The write of piece `fragment` of a value that goes in pieces.
TagService BuildWriteFragment(const WriteValue& value, std::size_t fragment);

// The elements a read of the tag asks for: a String's characters, an array's elements, else 1.
std::uint16_t ElementCountOf(const CScanTag& tag);

}  // namespace nx::cipnet
