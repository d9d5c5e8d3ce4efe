// The receive path of a framer as the stream client runs it, over untrusted bytes
// (tests/stream_cut.h): chunks of the input's choosing land in a bounded buffer, whole frames
// are cut from its front and judged by a number matcher, noise the framer skips is dropped,
// bad frames drop what is kept; a quiet gap may follow each chunk, and the peer closes after
// the last. The framer must never claim more bytes than are kept, nor none, nor a frame
// outside its bounds, nor call a frame within them bad for its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/tests/stream_cut.h"

namespace nx::kit::fuzz {

inline void PlayStream(const Framer& framer, std::size_t capacity, std::size_t chunk, std::size_t minFrame,
                       std::size_t maxFrame, std::span<const std::uint8_t> bytes, bool quietAfterChunks = false) {
  const test::Cut cut =
      test::CutStream(framer, test::Bytes(bytes.begin(), bytes.end()),
                      {.chunk = chunk, .quietAfterChunks = quietAfterChunks, .closeAtEnd = true, .capacity = capacity});
  if (cut.broken) __builtin_trap();
  for (const std::size_t declared : cut.bad) {
    if (declared != 0 && declared <= maxFrame && declared >= minFrame) __builtin_trap();
  }
  NumberMatcher matcher({.offset = 0, .width = 2});
  matcher.Expect(1);
  for (const test::Bytes& frame : cut.frames) {
    if (frame.size() > maxFrame || frame.size() < minFrame) __builtin_trap();
    if (matcher.Judge(frame) == Matcher::Verdict::Accept) matcher.Expect(matcher.Expected() + 1);
  }
}

}  // namespace nx::kit::fuzz
