// The byte-by-byte frame assembler shared by the stream framings. Bytes go into a fixed buffer the
// size of the largest ADU; after each byte the framing's probe looks at the buffered bytes and
// says whether they start a whole frame, need more bytes, or cannot start a frame at all. In the
// last case the first byte is dropped (and counted by cause) and the rest is probed again, so the
// assembler finds a good frame behind garbage and never grows.
//
// A probe is callable as Probe(std::span<const std::uint8_t> buffered). It must answer NeedMore
// only while the frame it waits for fits kMaxAduLength, which keeps the buffer from overflowing.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/cause.h"
#include "drivers/protocols/modbus/framing.h"

namespace nx::modbus {

enum class FeedResult : std::uint8_t { Pending, FrameReady };

struct Probe {
  enum class Kind : std::uint8_t { NeedMore, Frame, Reject };
  Kind kind = Kind::NeedMore;
  std::size_t length = 0;   // Frame: the frame's length in bytes
  Cause cause = Cause::Ok;  // Reject: why the first byte cannot start a frame
};

class FrameAssembler {
 public:
  // Adds one received byte. FrameReady: Frame() holds a whole frame until the next Feed or
  // Reset. Bytes buffered behind that frame are kept and probed with the next byte.
  template <typename ProbeFn>
  FeedResult Feed(std::uint8_t byte, const ProbeFn& probe) {
    DropDeliveredFrame();
    if (m_size == m_bytes.size()) {  // only a probe that waits beyond kMaxAduLength gets here
      assert(!"probe waited for more than kMaxAduLength bytes");
      Discard(1);
    }
    m_bytes[m_size++] = byte;
    while (m_size > 0) {
      const Probe result = probe(std::span<const std::uint8_t>(m_bytes.data(), m_size));
      switch (result.kind) {
        case Probe::Kind::NeedMore:
          return FeedResult::Pending;
        case Probe::Kind::Frame:
          assert(result.length >= 1 && result.length <= m_size);
          m_frameLength = result.length;
          ++m_frames;
          return FeedResult::FrameReady;
        case Probe::Kind::Reject:
          ++m_drops[static_cast<std::size_t>(result.cause)];
          Discard(1);
          break;
      }
    }
    return FeedResult::Pending;
  }

  std::span<const std::uint8_t> Frame() const { return {m_bytes.data(), m_frameLength}; }

  // Forgets everything buffered (a new transaction starts).
  void Reset() {
    m_size = 0;
    m_frameLength = 0;
  }

  std::uint32_t Frames() const { return m_frames; }
  // Bytes dropped while resynchronising, for one cause.
  std::uint32_t Drops(Cause cause) const { return m_drops[static_cast<std::size_t>(cause)]; }

 private:
  void DropDeliveredFrame() {
    Discard(m_frameLength);
    m_frameLength = 0;
  }
  void Discard(std::size_t n) {
    std::copy(m_bytes.begin() + n, m_bytes.begin() + m_size, m_bytes.begin());
    m_size -= n;
  }

  std::array<std::uint8_t, kMaxAduLength> m_bytes{};
  std::size_t m_size = 0;
  std::size_t m_frameLength = 0;
  std::uint32_t m_frames = 0;
  std::array<std::uint32_t, kCauseCount> m_drops{};
};

}  // namespace nx::modbus
