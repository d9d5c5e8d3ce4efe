// The receive path of a framer as the stream client runs it, over untrusted bytes: chunks of
// the input's choosing land in a bounded buffer, whole frames are cut from its front and
// judged by a number matcher, bad ones drop what is kept. The framer must never claim more
// bytes than are kept, nor a frame outside its bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/framing.h"

namespace nx::kit::fuzz {

inline void PlayStream(const Framer& framer, std::size_t capacity, std::size_t chunk, std::size_t minFrame,
                       std::size_t maxFrame, std::span<const std::uint8_t> bytes) {
  NumberMatcher matcher({.offset = 0, .width = 2});
  matcher.Expect(1);
  std::vector<std::uint8_t> kept;
  while (!bytes.empty()) {
    const std::size_t n = std::min({chunk, bytes.size(), capacity - kept.size()});
    kept.insert(kept.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    bytes = bytes.subspan(n);
    for (;;) {
      const Framer::Result result = framer.Scan(kept);
      if (result.status == Framer::Status::NeedMore) {
        if (kept.size() == capacity) kept.clear();  // more than any reply may take
        break;
      }
      if (result.status == Framer::Status::Bad) {
        if (result.length != 0 && result.length <= maxFrame && result.length >= minFrame) __builtin_trap();
        kept.clear();
        break;
      }
      if (result.length == 0 || result.length > kept.size() || result.length > maxFrame || result.length < minFrame) {
        __builtin_trap();
      }
      const std::span<const std::uint8_t> frame(kept.data(), result.length);
      if (matcher.Judge(frame) == Matcher::Verdict::Accept) matcher.Expect(matcher.Expected() + 1);
      kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(result.length));
    }
  }
}

}  // namespace nx::kit::fuzz
