// The terminator framer on untrusted bytes: the first byte chooses the terminator's length
// (one to three bytes, which follow) and the next the size of each receive; the rest arrives as
// a byte stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t terminator = data[0] % 3 + 1;
  if (size < 2 + terminator) return 0;
  constexpr std::size_t kMaxFrame = 64;
  const nx::kit::TerminatorFramer framer(std::span<const std::uint8_t>(data + 2, terminator), kMaxFrame);
  const std::size_t chunk = std::size_t{data[1]} % 16 + 1;
  nx::kit::fuzz::PlayStream(framer, kMaxFrame, chunk, terminator, kMaxFrame,
                            {data + 2 + terminator, size - 2 - terminator});
  return 0;
}
