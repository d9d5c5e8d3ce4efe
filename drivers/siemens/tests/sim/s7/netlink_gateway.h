// A simulated NetLink Ethernet-to-MPI gateway with S7 stations behind it: it answers the
// gateway's reads and writes of data blocks, flags, inputs, outputs, counters and timers of
// the station at the frame's MPI address from that station's areas, and the release of a
// station. It notes the stations released. An item of an area a station lacks is answered
// with error code 0x0A; a frame of an unknown function goes unanswered. Its replies' references
// move through the plan's WrongSequence.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <tuple>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class NetLinkGatewayCodec final : public Codec {
 public:
  // An area of a station by the frame's function ('1' data blocks, '3' flags, '4' inputs (0)
  // or outputs (1), '5' counters, '6' timers) and its number (data blocks; inputs and outputs
  // 0 or 1; others 0).
  void SetArea(std::uint8_t station, char function, std::uint16_t number, Bytes bytes);
  Bytes Area(std::uint8_t station, char function, std::uint16_t number) const;
  std::vector<std::uint8_t> Released() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;

 private:
  mutable std::mutex m_mutex;
  std::map<std::tuple<std::uint8_t, char, std::uint16_t>, Bytes> m_areas;
  std::vector<std::uint8_t> m_released;
};

}  // namespace nx::sim
