#include "drivers/protocols/omron/toolbus_frames.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"

namespace nx::omron {

FinsBytes ToolbusFrame(const ToolbusRoute& route, std::uint8_t serviceId, std::uint16_t command,
                       std::span<const std::uint8_t> parameters) {
  const FinsRoute fins{.destinationNetwork = route.network, .destinationNode = route.node};
  const FinsBytes body = FinsCommand(fins, serviceId, command, parameters);
  FinsBytes frame(3 + body.size());
  frame[0] = kToolbusStart;
  frame[1] = route.unit;
  frame[2] = static_cast<std::uint8_t>(body.size() + 2);
  std::copy(body.begin(), body.end(), frame.begin() + 3);
  const std::uint16_t sum = protocols::Sum16(frame);
  frame.push_back(static_cast<std::uint8_t>(sum >> 8));
  frame.push_back(static_cast<std::uint8_t>(sum));
  return frame;
}

void ToolbusResponseAssembler::Listen(bool read) {
  *this = ToolbusResponseAssembler{};
  m_read = read;
}

ToolbusResponseAssembler::Feed ToolbusResponseAssembler::Take(std::uint8_t byte) {
  switch (m_state) {
    case State::Start:
      if (byte != kToolbusStart) return Feed::Noise;
      m_sum = byte;
      m_state = State::Unit;
      return Feed::Pending;
    case State::Unit:
      m_sum += byte;
      m_state = State::Length;
      return Feed::Pending;
    case State::Length:
      m_sum += byte;
      m_length = byte;
      m_state = State::Head;
      return Feed::Pending;
    case State::Head:
      m_sum += byte;
      if (++m_count == kHeadBytes) m_state = State::Main;
      return Feed::Pending;
    case State::Main:
      m_sum += byte;
      m_main = byte;
      m_state = State::Sub;
      return Feed::Pending;
    case State::Sub:
      m_sum += byte;
      m_sub = byte;
      // Without data (a write, an error, or a length that holds none) the sum follows.
      m_state = m_main == 0 && m_read && m_length > kFixedAfterLength ? State::Data : State::SumHigh;
      return Feed::Pending;
    case State::Data:
      m_sum += byte;
      m_data.push_back(byte);
      if (m_data.size() == m_length - kFixedAfterLength) m_state = State::SumHigh;
      return Feed::Pending;
    case State::SumHigh:
      m_received = static_cast<std::uint16_t>(byte << 8);
      m_state = State::SumLow;
      return Feed::Pending;
    case State::SumLow:
      m_received = static_cast<std::uint16_t>(m_received | byte);
      m_sumMatches = m_received == static_cast<std::uint16_t>(m_sum);
      m_state = State::Done;
      return Feed::Whole;
    case State::Done:
      return Feed::Noise;
  }
  return Feed::Noise;
}

}  // namespace nx::omron
