/*
 * Plays the device's side of the register protocol: a frame is measured, checked for its station,
 * then answered from an array of registers. The remaining methods bend a finished reply for fault
 * cases and repair its sum, so that only the intended field is wrong. One mutex covers the
 * registers, the highest number and the counter, which tests change while requests are being
 * answered.
 */
#include "tests/example_driver/sim/register_station.h"

#include "tests/example_driver/protocol/register_frames.h"

namespace nx::sim {
namespace {

constexpr std::size_t kStationAt = 1;
constexpr std::size_t kSequenceAt = 2;

}  // namespace

void RegisterStation::SetRegister(std::uint16_t number, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_registers[number] = value;
}

std::uint16_t RegisterStation::Register(std::uint16_t number) const {
  std::lock_guard lock(m_mutex);
  return m_registers[number];
}

void RegisterStation::SetHighest(std::uint16_t highest) {
  std::lock_guard lock(m_mutex);
  m_highest = highest;
}

void RegisterStation::CountRequestsIn(std::uint16_t number) {
  std::lock_guard lock(m_mutex);
  m_counter = number;
}

std::size_t RegisterStation::RequestLength(std::span<const std::uint8_t> input) const {
  const auto length = example::RequestLength(input);
  // Zero means that no whole request is there yet, or that its length cannot be told.
  return length && input.size() >= *length ? *length : 0;
}

bool RegisterStation::Addressed(std::span<const std::uint8_t> request) const {
  return request.size() > kStationAt && request[kStationAt] == m_station;
}

Frames RegisterStation::Answer(std::span<const std::uint8_t> frame) {
  const auto request = example::DecodeRequest(frame);
  if (!request) return {};
  std::lock_guard lock(m_mutex);
  // Counted before the range check and the read: a refused request counts too, and a read of the
  // counter returns the raised value.
  if (m_counter) ++m_registers[*m_counter];
  // Computed in 32 bits: two registers from 65535 end at 65536, which 16 bits would wrap to 0 and
  // let through.
  const std::uint32_t last = std::uint32_t{request->address} + request->count - 1;
  if (last > m_highest) {
    return {example::EncodeReply(m_station, request->sequence, example::kStatusBadAddress, {})};
  }
  Bytes data;
  for (std::uint32_t i = 0; i < request->count; ++i) {
    std::uint16_t& reg = m_registers[request->address + i];
    if (request->write) {
      reg = static_cast<std::uint16_t>(request->data[2 * i] << 8 | request->data[2 * i + 1]);
    } else {
      data.push_back(static_cast<std::uint8_t>(reg >> 8));
      data.push_back(static_cast<std::uint8_t>(reg & 0xFF));
    }
  }
  return {example::EncodeReply(m_station, request->sequence, example::kStatusOk, data)};
}

void RegisterStation::FixCheck(Bytes& frame) const {
  if (frame.size() < 2) return;
  // The sum leaves out the start byte and itself: in a 10-byte frame it covers bytes 1 to 8.
  frame.back() = example::SumOf(std::span(frame).subspan(1, frame.size() - 2));
}

bool RegisterStation::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() <= kSequenceAt) return false;
  // The cast wraps the number, so 0 shifted by -1 becomes 255.
  frame[kSequenceAt] = static_cast<std::uint8_t>(frame[kSequenceAt] + delta);
  FixCheck(frame);
  return true;
}

bool RegisterStation::ToOtherStation(Bytes& frame) const {
  if (frame.size() <= kStationAt) return false;
  frame[kStationAt] = static_cast<std::uint8_t>(m_station + 1);
  FixCheck(frame);
  return true;
}

}  // namespace nx::sim
