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
  state_ = State::Unit;
  length_ = 0;
  expected_ = 0;
  either_ = false;
  wide_ = false;
}

RtuRequestAssembler::Result RtuRequestAssembler::Feed(std::uint8_t byte) {
  if (state_ == State::Unit) Reset();  // a request handed over lives until the next byte
  switch (state_) {
    case State::Unit:
      if (byte != kBroadcastUnit && !units_.Serves(byte)) return Result::Pending;
      state_ = State::Function;
      return Take(byte);
    case State::Function: {
      const bool broadcast = bytes_[0] == kBroadcastUnit;
      if (broadcast ? !BroadcastFunction(byte) : (byte == 0 || byte > kHighestFunction)) {
        Reset();
        return Result::Pending;
      }
      state_ = State::Fields;
      return Take(byte);
    }
    case State::Fields:
      Take(byte);
      return length_ == kFieldsEnd ? AfterFields() : Result::Pending;
    case State::ByteCount:
      Take(byte);
      expected_ = length_ + byte;
      state_ = byte == 0 ? State::CrcLow : State::Data;
      return Result::Pending;
    case State::Data:
      Take(byte);
      if (length_ == expected_) state_ = State::CrcLow;
      return Result::Pending;
    case State::CrcLow:
    case State::CrcHigh:
      return CrcByte(byte);
  }
  return Result::Pending;
}

RtuRequestAssembler::Result RtuRequestAssembler::Take(std::uint8_t byte) {
  bytes_[length_++] = byte;  // every state bounds length_ below kCapacity
  return Result::Pending;
}

RtuRequestAssembler::Result RtuRequestAssembler::AfterFields() {
  const std::uint8_t function = bytes_[1];
  if (function == fc::kWriteMultipleCoils || function == fc::kWriteMultipleRegisters) {
    state_ = State::ByteCount;
    return Result::Pending;
  }
  expected_ = kFieldsEnd;
  state_ = State::CrcLow;
  if (function != fc::kWriteSingleRegister) return Result::Pending;
  switch (units_.SingleWriteWidth(bytes_[0], Start())) {
    case SlaveUnits::ValueWidth::Narrow:
      break;
    case SlaveUnits::ValueWidth::Wide:
      expected_ = kFieldsEnd + 2;
      wide_ = true;
      state_ = State::Data;
      break;
    case SlaveUnits::ValueWidth::Either:
      either_ = bytes_[0] == kBroadcastUnit;
      break;
  }
  return Result::Pending;
}

RtuRequestAssembler::Result RtuRequestAssembler::CrcByte(std::uint8_t byte) {
  if (state_ == State::CrcLow) {
    crc_ = byte;
    state_ = State::CrcHigh;
    return Result::Pending;
  }
  crc_ = static_cast<std::uint16_t>(crc_ | byte << 8);
  if (either_ && Crc16(Frame()) != crc_) {
    // The CRC does not close after a 16-bit value: the two bytes were the rest of a 32-bit one.
    either_ = false;
    wide_ = true;
    Take(static_cast<std::uint8_t>(crc_));
    Take(byte);
    expected_ = length_;
    state_ = State::CrcLow;
    return Result::Pending;
  }
  return Finish();
}

RtuRequestAssembler::Result RtuRequestAssembler::Finish() {
  state_ = State::Unit;
  return Crc16(Frame()) == crc_ ? Result::Request : Result::BadCrc;
}

}  // namespace nx::modbus
