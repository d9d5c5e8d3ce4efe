#include "drivers/protocols/modbus/rtu_request_assembler.h"

#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_framing.h"

namespace nx::modbus {
namespace {

// Unit, function and the four field bytes (start and count, or start and value).
constexpr std::size_t kFieldsEnd = 6;
// The highest function code a request to one unit may carry.
constexpr std::uint8_t kHighestFunction = 24;

bool BroadcastFunction(std::uint8_t function) {
  return function == fc::kWriteSingleCoil || function == fc::kWriteSingleRegister ||
         function == fc::kWriteMultipleCoils || function == fc::kWriteMultipleRegisters;
}

}  // namespace

void RtuRequestAssembler::Reset() {
  m_state = State::Unit;
  m_length = 0;
  m_expected = 0;
  m_either = false;
  m_wide = false;
}

RtuRequestAssembler::Result RtuRequestAssembler::Feed(std::uint8_t byte) {
  if (m_state == State::Unit) Reset();  // a request handed over lives until the next byte
  switch (m_state) {
    case State::Unit:
      if (byte != kBroadcastUnit && !m_units.Serves(byte)) return Result::Pending;
      m_state = State::Function;
      return Take(byte);
    case State::Function: {
      const bool broadcast = m_bytes[0] == kBroadcastUnit;
      if (broadcast ? !BroadcastFunction(byte) : (byte == 0 || byte > kHighestFunction)) {
        Reset();
        return Result::Pending;
      }
      m_state = State::Fields;
      return Take(byte);
    }
    case State::Fields:
      Take(byte);
      return m_length == kFieldsEnd ? AfterFields() : Result::Pending;
    case State::ByteCount:
      Take(byte);
      m_expected = m_length + byte;
      m_state = byte == 0 ? State::CrcLow : State::Data;
      return Result::Pending;
    case State::Data:
      Take(byte);
      if (m_length == m_expected) m_state = State::CrcLow;
      return Result::Pending;
    case State::CrcLow:
    case State::CrcHigh:
      return CrcByte(byte);
  }
  return Result::Pending;
}

RtuRequestAssembler::Result RtuRequestAssembler::Take(std::uint8_t byte) {
  m_bytes[m_length++] = byte;  // every state bounds length_ below kCapacity
  return Result::Pending;
}

RtuRequestAssembler::Result RtuRequestAssembler::AfterFields() {
  const std::uint8_t function = m_bytes[1];
  if (function == fc::kWriteMultipleCoils || function == fc::kWriteMultipleRegisters) {
    m_state = State::ByteCount;
    return Result::Pending;
  }
  m_expected = kFieldsEnd;
  m_state = State::CrcLow;
  if (function != fc::kWriteSingleRegister) return Result::Pending;
  switch (m_units.SingleWriteWidth(m_bytes[0], Start())) {
    case SlaveUnits::ValueWidth::Narrow:
      break;
    case SlaveUnits::ValueWidth::Wide:
      m_expected = kFieldsEnd + 2;
      m_wide = true;
      m_state = State::Data;
      break;
    case SlaveUnits::ValueWidth::Either:
      m_either = m_bytes[0] == kBroadcastUnit;
      break;
  }
  return Result::Pending;
}

RtuRequestAssembler::Result RtuRequestAssembler::CrcByte(std::uint8_t byte) {
  if (m_state == State::CrcLow) {
    m_crc = byte;
    m_state = State::CrcHigh;
    return Result::Pending;
  }
  m_crc = static_cast<std::uint16_t>(m_crc | byte << 8);
  if (m_either && Crc16(Frame()) != m_crc) {
    // The CRC does not close after a 16-bit value: the two bytes were the rest of a 32-bit one.
    m_either = false;
    m_wide = true;
    Take(static_cast<std::uint8_t>(m_crc));
    Take(byte);
    m_expected = m_length;
    m_state = State::CrcLow;
    return Result::Pending;
  }
  return Finish();
}

RtuRequestAssembler::Result RtuRequestAssembler::Finish() {
  m_state = State::Unit;
  return Crc16(Frame()) == m_crc ? Result::Request : Result::BadCrc;
}

}  // namespace nx::modbus
