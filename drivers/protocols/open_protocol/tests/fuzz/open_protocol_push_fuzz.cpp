// The push parser on untrusted messages, then the same bytes as a stream cut into messages by
// their length fields (several pushes in one segment): every push found is answered with its
// MID plus one or not at all, and what it stores lies within the message and has a length
// the driver keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/parsers.h"

namespace op = nx::open_protocol;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

void Check(std::span<const std::uint8_t> message) {
  const auto push = op::ParsePush(message);
  if (!push) return;
  Require(push->acknowledgement == 0 || push->acknowledgement == push->mid + 1);
  Require(!push->store || push->acknowledgement != 0);
  Require(!push->store || op::IsStoredLength(push->mid, push->data.size()));
  Require(push->data.size() + op::kMinMessage == message.size());
  Require(push->data.empty() || (push->data.data() >= message.data() &&
                                 push->data.data() + push->data.size() <= message.data() + message.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  Check(input);
  for (std::size_t at = 0; at < size;) {
    const auto rest = input.subspan(at);
    const auto header = op::ReadHeader(rest);
    if (!header || header->length < op::kHeaderLength || header->length + 1 > rest.size()) break;
    Check(rest.first(header->length + 1));
    at += header->length + 1;
  }
  return 0;
}
