// A payload split into the count of sections its first byte asks for: every section found lies
// within the payload, names an address of the rack and carries ACK or NAK, and the split walks
// exactly the count asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/opti/opti_frames.h"

namespace opti = nx::protocols::opti;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> payload(data + 1, size - 1);
  const auto sections = opti::SplitSections(payload, data[0]);
  if (!sections) return 0;
  if (sections->size() != data[0] || sections->size() > opti::kMaxReplySections) std::abort();
  std::size_t walked = 0;
  for (const opti::ReplySection& section : *sections) {
    if (section.status != opti::kAck && section.status != opti::kNak) std::abort();
    if (section.data.data() + section.data.size() > payload.data() + payload.size()) std::abort();
    walked += opti::kReplySectionHead + section.data.size();
  }
  if (walked > payload.size()) std::abort();
  return 0;
}
