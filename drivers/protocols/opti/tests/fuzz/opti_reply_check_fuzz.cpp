// A datagram checked as the reply to a request of a given sequence number and section count:
// nothing read past the datagram, and a good reply's sections lie within its payload, which
// lies within the datagram.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/opti/opti_frames.h"

namespace opti = nx::protocols::opti;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint16_t sequence = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint16_t sections = data[2];
  const std::span<const std::uint8_t> datagram(data + 3, size - 3);
  const auto reply = opti::CheckReply(datagram, sequence, sections);
  if (!reply) return 0;
  if (reply->sections.size() != sections) std::abort();
  if (reply->payload.data() < datagram.data() + opti::kHeaderBytes ||
      reply->payload.data() + reply->payload.size() > datagram.data() + datagram.size()) {
    std::abort();
  }
  for (const opti::ReplySection& section : reply->sections) {
    if (section.data.data() < reply->payload.data() ||
        section.data.data() + section.data.size() > reply->payload.data() + reply->payload.size()) {
      std::abort();
    }
  }
  return 0;
}
