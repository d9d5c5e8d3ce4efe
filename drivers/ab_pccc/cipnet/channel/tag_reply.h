// What one embedded reply of a Logix read/write says of its tag's request: a write done, a
// value read (whole, or the last of its fragments put together), a fragment with more to
// follow, the tag's own CIP error, or a reply that does not answer the request (another
// service, too few or too many bytes for a single value) or cannot be read at all. The channel
// acts on it; nothing here touches a tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/enip/fragments.h"

namespace nx::cipnet {

struct TagReplyRequest {
  std::uint8_t service = 0;  // of the embedded request
  bool write = false;
  bool many = false;         // an array, a String or a block: any number of elements
  std::size_t elements = 1;  // asked for: a fragmented value is at most this many
};

struct TagReply {
  enum class Kind {
    Unreadable,    // not a reply, or a value in pieces that do not fit together
    WrongService,  // the reply of another service
    CipError,      // the tag's own error status
    Written,
    MoreFragments,  // a piece of a value kept in `pieces`; the read goes on from its end
    WrongSize,      // a single value of more or fewer bytes than its type
    Value,
  };
  Kind kind = Kind::Unreadable;
  std::uint8_t generalStatus = 0;
  std::uint16_t extendedStatus = 0;
  std::uint8_t cipType = 0;  // of a value read
  std::span<const std::uint8_t> values;
};

// `pieces` holds the fragments of this read so far (nothing before the first); a partial
// reply starts it, and the value it puts together is the reply's once whole.
TagReply ReadTagReply(std::span<const std::uint8_t> reply, const TagReplyRequest& request,
                      std::optional<enip::FragmentedRead>& pieces);

}  // namespace nx::cipnet
