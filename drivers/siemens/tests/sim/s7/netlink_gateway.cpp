#include "drivers/siemens/tests/sim/s7/netlink_gateway.h"

#include <algorithm>
#include <string_view>

namespace nx::sim {
namespace {

constexpr std::size_t kHeader = 8;
constexpr std::size_t kRequest = 16;
constexpr std::uint8_t kNoSuchObject = 0x0A;

Bytes Reply(std::uint8_t reference, std::uint8_t function, std::uint8_t error, const Bytes& data = {}) {
  Bytes frame{0x03, 0xFF, static_cast<std::uint8_t>(8 + data.size()), reference, function, error, 0, 0};
  frame.resize(kRequest, 0x00);
  frame.insert(frame.end(), data.begin(), data.end());
  return frame;
}

}  // namespace

void NetLinkGatewayCodec::SetArea(std::uint8_t station, char function, std::uint16_t number, Bytes bytes) {
  std::lock_guard lock(m_mutex);
  m_areas[{station, function, number}] = std::move(bytes);
}

Bytes NetLinkGatewayCodec::Area(std::uint8_t station, char function, std::uint16_t number) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_areas.find({station, function, number});
  return it == m_areas.end() ? Bytes{} : it->second;
}

std::vector<std::uint8_t> NetLinkGatewayCodec::Released() const {
  std::lock_guard lock(m_mutex);
  return m_released;
}

std::size_t NetLinkGatewayCodec::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < kHeader) return 0;
  const std::size_t length = kHeader + input[2];
  return input.size() >= length ? length : 0;
}

Frames NetLinkGatewayCodec::Answer(std::span<const std::uint8_t> request) {
  if (request.size() < kRequest || request[0] != 0x03 || request[1] != 0xFF) return {};
  const std::uint8_t reference = request[3];
  const std::uint8_t function = request[6];
  const std::uint8_t station = request[8];
  if (function == '?') {
    std::lock_guard lock(m_mutex);
    m_released.push_back(station);
    return {Reply(reference, function, 0)};
  }
  if (std::string_view("13456").find(static_cast<char>(function)) == std::string_view::npos) return {};
  const bool dataBlock = function == '1';
  const std::uint16_t field = static_cast<std::uint16_t>(request[10] | request[11] << 8);
  const std::uint16_t number = dataBlock ? field : (function == '4' ? request[9] : 0);
  const std::size_t start = dataBlock ? static_cast<std::size_t>(request[9] << 8 | request[12]) : field;
  const std::size_t unit = request[14] == 6 ? 2 : 1;
  const std::size_t bytes = request[13] * unit;
  std::lock_guard lock(m_mutex);
  const auto it = m_areas.find({station, static_cast<char>(function), number});
  // Counters and timers are numbered by element, two bytes each.
  if (it == m_areas.end() || start * unit + bytes > it->second.size()) {
    return {Reply(reference, function, kNoSuchObject)};
  }
  const auto from = it->second.begin() + static_cast<std::ptrdiff_t>(start * unit);
  if (request[15] == 2) {
    const std::span<const std::uint8_t> value = request.subspan(kRequest);
    std::copy_n(value.begin(), std::min(value.size(), bytes), from);
    return {Reply(reference, function, 0)};
  }
  return {Reply(reference, function, 0, Bytes(from, from + static_cast<std::ptrdiff_t>(bytes)))};
}

bool NetLinkGatewayCodec::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < kHeader) return false;
  frame[3] = static_cast<std::uint8_t>(frame[3] + delta);
  return true;
}

}  // namespace nx::sim
