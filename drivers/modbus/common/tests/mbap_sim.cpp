#include "drivers/modbus/common/tests/mbap_sim.h"

#include <algorithm>

namespace nx::modbus::test {
namespace {

constexpr std::size_t kHeader = 7;

void PutLength(sim::Bytes& frame, std::size_t length) {
  frame[4] = static_cast<std::uint8_t>(length >> 8);
  frame[5] = static_cast<std::uint8_t>(length);
}

}  // namespace

std::size_t MbapFrameLength(std::span<const std::uint8_t> input) {
  if (input.size() < kHeader) return 0;
  // A length of 0 still covers the unit byte, so that a bad header cannot stall the stream.
  const std::size_t length = 6 + std::max<std::size_t>(1, static_cast<std::size_t>((input[4] << 8) | input[5]));
  return input.size() >= length ? length : 0;
}

Bytes AnswerWith(const Bytes& request, const Bytes& pdu, int transactionDelta) {
  const auto transaction = static_cast<std::uint16_t>(((request[0] << 8) | request[1]) + transactionDelta);
  Bytes frame{
      static_cast<std::uint8_t>(transaction >> 8), static_cast<std::uint8_t>(transaction), 0, 0, 0, 0, request[6]};
  PutLength(frame, pdu.size() + 1);
  frame.insert(frame.end(), pdu.begin(), pdu.end());
  return frame;
}

bool MbapCodec::BreakCheck(sim::Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  PutLength(frame, frame.size() - 6 + 1);
  return true;
}

bool MbapCodec::ShiftSequence(sim::Bytes& frame, int delta) const {
  if (frame.size() < kHeader) return false;
  const auto transaction = static_cast<std::uint16_t>(((frame[0] << 8) | frame[1]) + delta);
  frame[0] = static_cast<std::uint8_t>(transaction >> 8);
  frame[1] = static_cast<std::uint8_t>(transaction);
  return true;
}

bool MbapCodec::ToOtherStation(sim::Bytes& frame) const {
  if (frame.size() < kHeader) return false;
  frame[6] = static_cast<std::uint8_t>(frame[6] + 1);
  return true;
}

std::optional<sim::Frames> MbapCodec::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kExceptionReply || request.size() <= kHeader) return std::nullopt;
  const Bytes pdu{static_cast<std::uint8_t>(request[kHeader] | kExceptionFlag), static_cast<std::uint8_t>(argument)};
  return sim::Frames{AnswerWith(Bytes(request.begin(), request.end()), pdu)};
}

sim::Frames MbapScriptCodec::Answer(std::span<const std::uint8_t> request) {
  return m_script(Bytes(request.begin(), request.end()));
}

sim::Frames MbapSlave::Answer(std::span<const std::uint8_t> request) {
  if (request.size() <= kHeader || request[2] != 0 || request[3] != 0) return {};
  if (m_unit != kAnyUnit && request[6] != m_unit) return {};
  ReplyPdu reply{};
  const std::size_t length = Serve(request.subspan(kHeader), *this, reply);
  if (length == 0) return {};
  return {AnswerWith(Bytes(request.begin(), request.end()), Bytes(reply.begin(), reply.begin() + length))};
}

ModbusTables::ModbusTables() : m_coils(kSize), m_inputs(kSize), m_holding(kSize), m_inputRegisters(kSize) {}

void ModbusTables::SetHolding(std::uint16_t address, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_holding[address] = value;
}
std::uint16_t ModbusTables::Holding(std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  return m_holding[address];
}
void ModbusTables::SetInput(std::uint16_t address, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_inputRegisters[address] = value;
}
void ModbusTables::SetCoil(std::uint16_t address, bool on) {
  std::lock_guard lock(m_mutex);
  m_coils[address] = on ? 1 : 0;
}
bool ModbusTables::Coil(std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  return m_coils[address] != 0;
}

// The serving side calls these while it serves; each takes the lock for its table.
bool ModbusTables::Contains(Table, std::uint32_t start, std::uint32_t count) const { return start + count <= kSize; }

std::uint8_t ModbusTables::ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) {
  std::lock_guard lock(m_mutex);
  const auto& source = table == Table::Coils ? m_coils : m_inputs;
  std::copy_n(source.begin() + start, bits.size(), bits.begin());
  return 0;
}
std::uint8_t ModbusTables::ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) {
  std::lock_guard lock(m_mutex);
  const auto& source = table == Table::HoldingRegisters ? m_holding : m_inputRegisters;
  std::copy_n(source.begin() + start, registers.size(), registers.begin());
  return 0;
}
std::uint8_t ModbusTables::WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) {
  std::lock_guard lock(m_mutex);
  std::copy(bits.begin(), bits.end(), m_coils.begin() + start);
  return 0;
}
std::uint8_t ModbusTables::WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) {
  std::lock_guard lock(m_mutex);
  std::copy(registers.begin(), registers.end(), m_holding.begin() + start);
  return 0;
}

}  // namespace nx::modbus::test
