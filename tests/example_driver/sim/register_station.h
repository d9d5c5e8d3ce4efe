// A station of the example register protocol on tests/sim: 65,536 holding registers, reads and
// writes of up to 120 of them, a refusal (status 02) for a register above the highest it has,
// and nothing at all for a frame that is no good request or is for another station. Each
// request can add one to a register (a fault case's counter).
//
//   sim::RegisterStation station(1);
//   station.SetRegister(100, 1234);
//   sim::Simulator simulator(station);
//   sim::UdpServer server(simulator);   // or a fake port, a pseudo-terminal, TCP
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "tests/sim/codec.h"

namespace nx::sim {

class RegisterStation final : public Codec {
 public:
  explicit RegisterStation(std::uint8_t station = 0) : m_station(station) {}

  void SetRegister(std::uint16_t number, std::uint16_t value);
  std::uint16_t Register(std::uint16_t number) const;
  void SetHighest(std::uint16_t highest);
  void CountRequestsIn(std::uint16_t number);

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  bool Addressed(std::span<const std::uint8_t> request) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool ShiftSequence(Bytes& frame, int delta) const override;
  bool ToOtherStation(Bytes& frame) const override;

 private:
  const std::uint8_t m_station;
  mutable std::mutex m_mutex;
  std::array<std::uint16_t, 0x10000> m_registers{};
  std::uint16_t m_highest = 0xFFFF;
  std::optional<std::uint16_t> m_counter;
};

}  // namespace nx::sim
