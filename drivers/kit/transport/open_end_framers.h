// Framers for frames that no header bounds: a frame found by its start marker
// (`StartMarkerFramer`, noise ahead of it skipped), and a frame that ends with the input
// (`InputEndFramer`: the peer's close, a quiet gap, a byte cap, an end marker anywhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/kit/transport/framing.h"

namespace nx::kit {

// A frame begins with `marker`; the bytes ahead of it are noise and skipped. Its rest is cut
// by `body`, which scans the bytes after the marker (a terminator, a length field counted
// from there); without a body it runs up to the next marker, or to the end of the input.
// A frame longer than `maxFrame` is bad.
class StartMarkerFramer final : public Framer {
 public:
  StartMarkerFramer(std::span<const std::uint8_t> marker, const Framer* body, std::size_t maxFrame);
  Result Scan(std::span<const std::uint8_t> bytes) const override;
  Result AtEnd(std::span<const std::uint8_t> bytes, End why) const override;
  std::uint32_t QuietGapMs() const override { return m_body != nullptr ? m_body->QuietGapMs() : 0; }

 private:
  // Noise ahead of the marker, or where a marker is still to come: Skip, NeedMore or nothing.
  bool AheadOfMarker(std::span<const std::uint8_t> bytes, Result& result) const;
  // The body's verdict on the bytes after the marker, as a verdict on the frame.
  Result WithMarker(Result body) const;

  std::vector<std::uint8_t> m_marker;
  const Framer* m_body;
  std::size_t m_max;
};

// Where a frame that ends with the input ends.
struct InputEnd {
  // No byte for this long ends the frame; 0: only the peer's close does.
  std::uint32_t quietGapMs = 0;
  // The frame ends only after a CR or LF as its last byte; before one, the end of the input
  // leaves it unfinished.
  bool lineEnd = false;
  // A frame ends at this many bytes at the latest; 0: no cap.
  std::size_t cap = 0;
  // Bytes that, found anywhere in the input, end the frame with all the bytes come so far
  // (a document's end tag); empty: none. The text must outlive the framer.
  std::string_view endMarker{};
};

// A frame made of all the bytes that came until the input ended: the peer closed the
// connection (a stream that carries one message), a quiet gap, the cap, or the end marker.
class InputEndFramer final : public Framer {
 public:
  explicit InputEndFramer(const InputEnd& end) : m_end(end) {}
  Result Scan(std::span<const std::uint8_t> bytes) const override;
  Result AtEnd(std::span<const std::uint8_t> bytes, End why) const override;
  std::uint32_t QuietGapMs() const override { return m_end.quietGapMs; }

 private:
  InputEnd m_end;
};

}  // namespace nx::kit
