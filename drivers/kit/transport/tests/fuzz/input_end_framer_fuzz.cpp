// The framer of frames that end with the input on untrusted bytes: the first byte chooses a
// quiet gap after each receive or only the peer's close, whether the frame must end with CR
// or LF, and the cap; the second the size of each receive; the rest arrives as a byte stream.
#include <cstddef>
#include <cstdint>

#include "drivers/kit/transport/open_end_framers.h"
#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool quiet = (data[0] & 1) != 0;
  const std::size_t cap = static_cast<std::size_t>(data[0] >> 2) * 5;
  const nx::kit::InputEndFramer framer({.quietGapMs = quiet ? 30u : 0u, .lineEnd = (data[0] & 2) != 0, .cap = cap});
  constexpr std::size_t kCapacity = 400;
  const std::size_t chunk = std::size_t{data[1]} + 1;
  nx::kit::fuzz::PlayStream(framer, kCapacity, chunk, 1, cap != 0 ? cap : kCapacity, {data + 2, size - 2}, quiet);
  return 0;
}
