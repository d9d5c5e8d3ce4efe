// The request-length framer on untrusted bytes: the first two bytes choose the length the
// request asks for, the third an error reply's byte (its offset, mask and value) and length,
// the fourth the size of each receive, the fifth a second error reply (a code other than 0 at
// its offset) judged after the first; the rest arrives as a byte stream.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  constexpr std::size_t kMaxFrame = 300;
  const std::size_t expected = (std::size_t{data[0]} << 8 | data[1]) % kMaxFrame + 1;
  const nx::kit::ErrorReply error{
      .offset = data[2] & 0x3u, .mask = 0x80, .value = 0x80, .length = static_cast<std::size_t>(data[2] >> 2) + 1};
  std::vector<nx::kit::ErrorReply> errors;
  if (data[2] != 0) errors.push_back(error);
  if (data[4] != 0) {
    errors.push_back(
        {.offset = data[4] & 0x7u, .value = 0, .length = static_cast<std::size_t>(data[4] >> 3) + 1, .unlike = true});
  }
  nx::kit::RequestLengthFramer framer(std::move(errors));
  framer.Expect(expected);
  const std::size_t chunk = std::size_t{data[3]} + 1;
  nx::kit::fuzz::PlayStream(framer, 2 * kMaxFrame, chunk, 1, kMaxFrame, {data + 5, size - 5});
  return 0;
}
