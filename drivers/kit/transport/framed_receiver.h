// A serial receiver that cuts replies with one of the kit's framers (framing.h), the framer a
// protocol's stream and datagram links use too, so that a protocol spoken on a serial line and
// on Ethernet is framed by one piece of code. Bytes gather in a buffer of the largest frame:
// a whole frame is handed on (Frame, then Frame() gives it), bytes the framer skips (noise
// ahead of a start marker) are dropped, and bytes the framer finds bad are handed on as they
// are, for the client to refuse (a bad reply uses an attempt). Once the buffer is full without
// a frame, what it holds is handed on the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/serial_master.h"

namespace nx::kit {

class FramedReceiver final : public SerialReceiver {
 public:
  FramedReceiver(const Framer& framer, std::size_t maxFrame) : m_framer(framer), m_max(maxFrame) {
    m_bytes.reserve(maxFrame);
  }

  void Listen() override { Clear(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // The frame handed on last (until the next Listen or Feed).
  std::span<const std::uint8_t> Frame() const { return {m_bytes.data(), m_frameLength}; }

 private:
  void Clear();

  const Framer& m_framer;
  const std::size_t m_max;
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_frameLength = 0;
};

}  // namespace nx::kit
