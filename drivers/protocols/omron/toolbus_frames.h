// FINS commands in the peripheral port's (Toolbus) binary frames: 0xAB, the unit number, the
// length of what follows (the sum included), the FINS header (the source 0.0.0) and command,
// and the 16-bit sum of every byte before it, high byte first. The response is 0xAB, the
// unit, the length, twelve header and command bytes, the main and sub end codes, the data and
// the sum; only the sum is checked. The start-up exchange is 0xAC 0x01 both ways. Pure code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/omron/fins_frames.h"

namespace nx::omron {

inline constexpr std::uint8_t kToolbusStart = 0xAB;
inline constexpr std::uint8_t kToolbusStartUp[] = {0xAC, 0x01};

struct ToolbusRoute {
  std::uint8_t unit = 0;
  std::uint8_t network = 0;
  std::uint8_t node = 0;
};

FinsBytes ToolbusFrame(const ToolbusRoute& route, std::uint8_t serviceId, std::uint16_t command,
                       std::span<const std::uint8_t> parameters);

// A response fed byte by byte: Noise until 0xAB, then Pending, then Whole with its sum.
class ToolbusResponseAssembler {
 public:
  enum class Feed : std::uint8_t { Pending, Noise, Whole };

  // `read`: the response carries data (its length says how much) when its main end code is 0.
  void Listen(bool read);
  Feed Take(std::uint8_t byte);

  std::uint8_t Main() const { return m_main; }
  std::uint8_t Sub() const { return m_sub; }
  bool SumMatches() const { return m_sumMatches; }
  std::span<const std::uint8_t> Data() const { return m_data; }

 private:
  enum class State : std::uint8_t { Start, Unit, Length, Head, Main, Sub, Data, SumHigh, SumLow, Done };
  // Header and command bytes after the length byte, then the two end codes.
  static constexpr std::size_t kHeadBytes = 12;
  static constexpr std::size_t kFixedAfterLength = kHeadBytes + 2 + 2;

  State m_state = State::Start;
  bool m_read = false;
  std::size_t m_length = 0;
  std::size_t m_count = 0;
  std::uint32_t m_sum = 0;
  std::uint16_t m_received = 0;
  std::uint8_t m_main = 0;
  std::uint8_t m_sub = 0;
  std::vector<std::uint8_t> m_data;
  bool m_sumMatches = false;
};

}  // namespace nx::omron
