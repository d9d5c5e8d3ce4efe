// Replies to a fragmented read, one after another: the first two bytes give the value's size,
// then each reply is a length byte and that many bytes of a CIP reply. The gathered bytes never
// pass the size, and every further offset asked is what was gathered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/fragments.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t maxBytes = data[0] | (data[1] << 8);
  nx::enip::FragmentedRead read(maxBytes);
  std::size_t at = 2;
  while (at < size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    const std::span<const std::uint8_t> reply(data + at + 1, length);
    at += 1 + length;
    nx::enip::CipReply head;
    if (!nx::enip::DecodeCipReply(reply, head)) continue;
    const nx::enip::FragmentedRead::Step step = read.Add(head);
    if (read.Bytes().size() > maxBytes || read.NextOffset() != read.Bytes().size()) __builtin_trap();
    if (step != nx::enip::FragmentedRead::Step::More) break;
  }
  nx::enip::PlanWriteFragments(maxBytes, data[size - 1]);
  return 0;
}
