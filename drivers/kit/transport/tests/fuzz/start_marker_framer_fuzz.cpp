// The start-marker framer on untrusted bytes: the first byte chooses the marker's length (one
// to three bytes, which follow the second), what ends the frame (the next marker, a CR LF
// terminator, a one-byte length after the marker) and whether a quiet gap follows each
// receive; the second the size of each receive; the rest arrives as a byte stream.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/kit/transport/open_end_framers.h"
#include "drivers/kit/transport/tests/fuzz/framer_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t markerLength = data[0] % 3 + 1;
  if (size < 2 + markerLength) return 0;
  constexpr std::size_t kMaxFrame = 80;
  const std::uint8_t crlf[] = {'\r', '\n'};
  const nx::kit::TerminatorFramer terminator(crlf, kMaxFrame);
  const nx::kit::LengthFieldFramer length({.headerLength = 1, .offset = 0, .width = 1, .maxFrame = kMaxFrame});
  const nx::kit::InputEndFramer quiet({.quietGapMs = 20});
  const nx::kit::Framer* const bodies[] = {nullptr, &terminator, &length, &quiet};
  const nx::kit::StartMarkerFramer framer(std::span<const std::uint8_t>(data + 2, markerLength),
                                          bodies[data[0] >> 2 & 0x3], kMaxFrame);
  const std::size_t chunk = std::size_t{data[1]} % 32 + 1;
  nx::kit::fuzz::PlayStream(framer, 2 * kMaxFrame, chunk, markerLength, kMaxFrame,
                            {data + 2 + markerLength, size - 2 - markerLength}, (data[0] & 0x10) != 0);
  return 0;
}
