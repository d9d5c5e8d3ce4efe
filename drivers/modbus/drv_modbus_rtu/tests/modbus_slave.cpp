/*
 * Turns each request frame into the bytes of one answer, or into silence. Answer checks the frame,
 * notes the request and takes a copy of the fault plan under the mutex, then builds the reply PDU
 * outside it from the planned exception, the vendor handler or Serve. Serve calls back into
 * Contains and the read and write methods, which lock for themselves, so Answer must have released
 * the mutex by then. The reply is then framed, with the planned faults put in and around it.
 */
#include "drivers/modbus/drv_modbus_rtu/tests/modbus_slave.h"

#include <algorithm>

#include "drivers/protocols/modbus/rtu_framing.h"

namespace modbus_rtu_test {

using nx::modbus::Table;

// The buffer has room for the unit byte and two CRC bytes around the PDU, then shrinks to the
// length wrap returns: a PDU of 5 bytes makes a frame of 8.
Bytes RtuFrame(std::uint8_t unit, std::span<const std::uint8_t> pdu) {
  Bytes frame(pdu.size() + 3);
  frame.resize(nx::modbus::kRtuFraming.wrap({.unit = unit}, pdu, frame));
  return frame;
}

ModbusSlave::ModbusSlave(std::uint8_t unit)
    : m_unit(unit), m_coils(kSize), m_inputs(kSize), m_holding(kSize), m_inputRegisters(kSize) {}

// The returned function holds `this`, so the slave must outlive the port that calls it.
nx::driver_test::Responder ModbusSlave::Responder() {
  return [this](const nx::driver_test::SentFrame& frame) { return Answer(frame.bytes); };
}

Bytes ModbusSlave::Frame(std::uint8_t unit, std::span<const std::uint8_t> pdu, bool badCrc) const {
  Bytes frame = RtuFrame(unit, pdu);
  // Flipping every bit of the last CRC byte always changes it, so the damaged CRC can never match
  // by chance.
  if (badCrc) frame.back() ^= 0xFF;
  return frame;
}

std::optional<Bytes> ModbusSlave::Answer(std::span<const std::uint8_t> request) {
  nx::modbus::AduHeader header;
  std::span<const std::uint8_t> pdu;
  // A frame that fails the check, or is for another unit, is neither recorded nor counted against
  // the fault plan.
  if (nx::modbus::kRtuFraming.check(request, header, pdu) != nx::modbus::Cause::Ok) return std::nullopt;
  if (header.unit != m_unit && header.unit != 0) return std::nullopt;

  FaultPlan faults;
  std::function<std::optional<Bytes>(std::span<const std::uint8_t>)> vendor;
  {
    std::lock_guard lock(m_mutex);
    m_requests.emplace_back(pdu.begin(), pdu.end());
    // Copied before the countdown, so a count of 1 still hits this request and is 0 for the next.
    // All counters go down together: one silent request and one bad CRC planned at once are both
    // used up by the same request.
    faults = m_faults;
    if (m_faults.silentRequests > 0) --m_faults.silentRequests;
    if (m_faults.badCrcAnswers > 0) --m_faults.badCrcAnswers;
    if (m_faults.wrongUnitAnswers > 0) --m_faults.wrongUnitAnswers;
    if (m_faults.wrongFunctionAnswers > 0) --m_faults.wrongFunctionAnswers;
    // Copied so that it runs without the lock; a handler may then call the slave's own methods
    // without a deadlock.
    vendor = m_vendor;
  }
  // The request is already in Requests, but a silent write changes no table.
  if (faults.silentRequests > 0) return std::nullopt;

  nx::modbus::ReplyPdu reply{};
  std::size_t length = 0;
  // The exception comes before the handler and the tables, so a refused write is not carried out.
  if (faults.exception) {
    length = nx::modbus::WriteExceptionReply(pdu[0], *faults.exception, reply);
  } else if (auto answered = vendor ? vendor(pdu) : std::nullopt) {
    length = std::min(answered->size(), reply.size());
    std::copy_n(answered->begin(), length, reply.begin());
  } else {
    length = nx::modbus::Serve(pdu, *this, reply);
  }
  // Checked only after serving, so a broadcast write still reaches the tables.
  if (header.unit == 0) return std::nullopt;  // broadcasts are never answered
  // A reply with function 3 gets 4 and all others get 3, so the code always differs from the right
  // one.
  if (faults.wrongFunctionAnswers > 0) reply[0] = static_cast<std::uint8_t>(reply[0] == 3 ? 4 : 3);

  Bytes answer = faults.echoRequest ? Bytes(request.begin(), request.end()) : Bytes{};
  answer.insert(answer.end(), faults.before.begin(), faults.before.end());
  // The other unit's frame carries the same reply with a good CRC, even when the slave's own
  // answer is to be damaged.
  if (faults.wrongUnitAnswers > 0) {
    const Bytes other = Frame(static_cast<std::uint8_t>(m_unit + 1), {reply.data(), length}, false);
    answer.insert(answer.end(), other.begin(), other.end());
  }
  const Bytes own = Frame(m_unit, {reply.data(), length}, faults.badCrcAnswers > 0);
  answer.insert(answer.end(), own.begin(), own.end());
  answer.insert(answer.end(), faults.after.begin(), faults.after.end());
  return answer;
}

void ModbusSlave::SetHolding(std::uint16_t address, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_holding[address] = value;
}
std::uint16_t ModbusSlave::Holding(std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  return m_holding[address];
}
void ModbusSlave::SetInput(std::uint16_t address, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_inputRegisters[address] = value;
}
void ModbusSlave::SetCoil(std::uint16_t address, bool on) {
  std::lock_guard lock(m_mutex);
  m_coils[address] = on ? 1 : 0;
}
bool ModbusSlave::Coil(std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  return m_coils[address] != 0;
}
void ModbusSlave::SetFaults(const FaultPlan& faults) {
  std::lock_guard lock(m_mutex);
  m_faults = faults;
}
void ModbusSlave::SetVendorHandler(std::function<std::optional<Bytes>(std::span<const std::uint8_t>)> handler) {
  std::lock_guard lock(m_mutex);
  m_vendor = std::move(handler);
}
std::vector<Bytes> ModbusSlave::Requests() {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

// The serving side calls these from Answer, outside the lock; each takes it for its table.
bool ModbusSlave::Contains(Table, std::uint32_t start, std::uint32_t count) const { return start + count <= kSize; }

// The tables hold one byte per bit, not packed bits, so the span's size is the number of bits to
// copy.
std::uint8_t ModbusSlave::ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) {
  std::lock_guard lock(m_mutex);
  const auto& source = table == Table::Coils ? m_coils : m_inputs;
  std::copy_n(source.begin() + start, bits.size(), bits.begin());
  return 0;
}
std::uint8_t ModbusSlave::ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) {
  std::lock_guard lock(m_mutex);
  const auto& source = table == Table::HoldingRegisters ? m_holding : m_inputRegisters;
  std::copy_n(source.begin() + start, registers.size(), registers.begin());
  return 0;
}
std::uint8_t ModbusSlave::WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) {
  std::lock_guard lock(m_mutex);
  std::copy(bits.begin(), bits.end(), m_coils.begin() + start);
  return 0;
}
std::uint8_t ModbusSlave::WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) {
  std::lock_guard lock(m_mutex);
  std::copy(registers.begin(), registers.end(), m_holding.begin() + start);
  return 0;
}

}  // namespace modbus_rtu_test
