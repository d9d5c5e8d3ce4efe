/*
 * Answers memory-map requests out of a byte-addressed map. Answer decodes and records a request,
 * then tries the power-up clear, the refusal after a power cycle, a write and a read, in that
 * order. The test's setters and Answer share the map, flags and counters under one mutex. That
 * mutex is not recursive, so code already holding it stores through StoreLocked, never Store.
 */
#include "drivers/plc_protocols/tests/sim/opto22_unit_codec.h"

#include <array>

#include "drivers/protocols/optommp/memory_map.h"

namespace nx::sim {

namespace mmp = protocols::optommp;

namespace {
std::array<std::uint8_t, 4> BigEndian(std::uint32_t word) {
  return {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
          static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
}
}  // namespace

void Opto22UnitCodec::Store(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  StoreLocked(address, bytes);
}

void Opto22UnitCodec::StoreLocked(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) m_memory[address + static_cast<std::uint32_t>(i)] = bytes[i];
}

void Opto22UnitCodec::StoreWord(std::uint32_t address, std::uint32_t word) { Store(address, BigEndian(word)); }

void Opto22UnitCodec::CountRequestsAt(std::uint32_t address) {
  std::lock_guard lock(m_mutex);
  m_counter = address;
}

bool Opto22UnitCodec::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < 3) return false;
  // The label is made zero-based, moved and made one-based again; the added 63 keeps the sum from
  // going negative. Label 63 with delta 1 gives (62 + 1 + 63) % 63 + 1 = 1, and label 1 with delta
  // -1 gives 63.
  const int label = ((frame[2] >> 2) - 1 + delta % 63 + 63) % 63 + 1;
  frame[2] = static_cast<std::uint8_t>(label << 2);
  return true;
}

void Opto22UnitCodec::PowerCycle() {
  std::lock_guard lock(m_mutex);
  m_poweredUp = true;
}

void Opto22UnitCodec::WrongLabels(bool wrong) {
  std::lock_guard lock(m_mutex);
  m_wrongLabels = wrong;
}

void Opto22UnitCodec::ShortRefusals(bool shortened) {
  std::lock_guard lock(m_mutex);
  m_shortRefusals = shortened;
}

std::vector<Opto22UnitCodec::Received> Opto22UnitCodec::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_received;
}

std::size_t Opto22UnitCodec::PowerUpClears() const {
  std::lock_guard lock(m_mutex);
  return m_clears;
}

std::size_t Opto22UnitCodec::RequestLength(std::span<const std::uint8_t> input) const {
  const std::size_t length = mmp::RequestBytes(input);
  // A request longer than the input is reported as 0, so a returned length never runs past the
  // bytes given.
  return length <= input.size() ? length : 0;
}

Frames Opto22UnitCodec::Answer(std::span<const std::uint8_t> request) {
  mmp::IncomingRequest incoming;
  // An unreadable request gets no response and is not recorded.
  if (!mmp::ReadRequest(request, incoming)) return {};
  std::lock_guard lock(m_mutex);
  // Recorded ahead of the power-up check, so Requests also lists the refused ones.
  m_received.push_back(
      {incoming.kind, incoming.address, incoming.length, Bytes(incoming.data.begin(), incoming.data.end())});
  const std::uint8_t label = m_wrongLabels ? mmp::NextLabel(incoming.label) : incoming.label;
  const bool clear = incoming.kind == mmp::Transaction::WriteQuadlet && incoming.address == mmp::kPowerUpClearAddress;
  // Taken before the power-up check, or the unit could never leave that state. It is counted even
  // when no power cycle came before.
  if (clear) {
    ++m_clears;
    m_poweredUp = false;
    return {mmp::WriteResponse(label, 0)};
  }
  const bool read = incoming.kind == mmp::Transaction::ReadBlock;
  if (m_poweredUp) {
    if (!read) return {mmp::WriteResponse(label, mmp::kPowerUpClearExpected)};
    Bytes refusal = mmp::ReadResponse(label, mmp::kPowerUpClearExpected, {});
    if (m_shortRefusals) refusal.resize(mmp::kWriteResponseBytes);
    return {refusal};
  }
  if (!read) {
    StoreLocked(incoming.address, incoming.data);
    return {mmp::WriteResponse(label, 0)};
  }
  // Only reads that get data are counted, and the count is stored before the data is gathered: the
  // first read covering the counter's address sees 1.
  ++m_served;
  if (m_counter) StoreLocked(*m_counter, BigEndian(m_served));
  Bytes data(incoming.length, 0);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto found = m_memory.find(incoming.address + static_cast<std::uint32_t>(i));
    if (found != m_memory.end()) data[i] = found->second;
  }
  return {mmp::ReadResponse(label, 0, data)};
}

}  // namespace nx::sim
