#include "drivers/protocols/modbus/server.h"

#include <algorithm>
#include <optional>

#include "platform/bytes/byte_order.h"
#include "platform/bytes/byte_reader.h"

namespace nx::modbus {
namespace {

// The most data a request's one-byte byte count can announce, and the registers that fit in it.
constexpr std::size_t kMaxAnnouncedBytes = 255;
constexpr std::size_t kMaxAnnouncedRegisters = kMaxAnnouncedBytes / 2;

// Answers one request. Each handler returns 0 once it has written its reply, or the exception
// code to answer with; it touches the map only after all its checks have passed.
class Responder {
 public:
  Responder(std::span<const std::uint8_t> request, DataMap& map, ReplyPdu& reply, const ServerLimits& limits)
      : request_(request), fields_(request), map_(map), reply_(reply), limits_(limits) {}

  std::size_t Run() {
    if (!fields_.u8(function_)) return 0;
    if (const std::uint8_t code = Dispatch(); code != 0) {
      return WriteExceptionReply(function_, code, reply_);
    }
    return length_;
  }

 private:
  std::uint8_t Dispatch() {
    switch (function_) {
      case fc::kReadCoils:
        return ReadBits(Table::Coils);
      case fc::kReadDiscreteInputs:
        return ReadBits(Table::DiscreteInputs);
      case fc::kReadHoldingRegisters:
        return ReadRegisters(Table::HoldingRegisters);
      case fc::kReadInputRegisters:
        return ReadRegisters(Table::InputRegisters);
      case fc::kWriteSingleCoil:
        return WriteSingleCoil();
      case fc::kWriteSingleRegister:
        return WriteSingleRegister();
      case fc::kWriteMultipleCoils:
        return WriteMultipleCoils();
      case fc::kWriteMultipleRegisters:
        return WriteMultipleRegisters();
      case fc::kMaskWriteRegister:
        return MaskWriteRegister();
      case fc::kReadWriteMultipleRegisters:
        return ReadWriteRegisters();
      case fc::kDiagnostics:
        return Diagnostics();
      default:
        return exception::kIllegalFunction;
    }
  }

  std::uint8_t ReadBits(Table table) {
    std::uint16_t start, count;
    if (!ReadExactly(start, count)) return exception::kIllegalDataValue;
    if (const std::uint8_t code = CheckReadCount(count, std::min(limits_.maxReadBits, kMaxReadBits))) return code;
    if (!map_.Contains(table, start, count)) return exception::kIllegalDataAddress;
    std::array<std::uint8_t, kMaxReadBits> bits{};
    if (const std::uint8_t code = map_.ReadBits(table, start, {bits.data(), count})) return code;
    PutCountedBits({bits.data(), count});
    return 0;
  }

  std::uint8_t ReadRegisters(Table table) {
    std::uint16_t start, count;
    if (!ReadExactly(start, count)) return exception::kIllegalDataValue;
    if (const std::uint8_t code = CheckReadCount(count, std::min(limits_.maxReadRegisters, kMaxReadRegisters))) {
      return code;
    }
    if (!map_.Contains(table, start, count)) return exception::kIllegalDataAddress;
    return ReadRegistersInto(table, start, count);
  }

  std::uint8_t WriteSingleCoil() {
    std::uint16_t address, value;
    if (!ReadExactly(address, value)) return exception::kIllegalDataValue;
    if (!map_.Contains(Table::Coils, address, 1)) return exception::kIllegalDataAddress;
    const std::optional<std::uint8_t> bit = CoilBit(value);
    if (!bit) return exception::kIllegalDataValue;
    if (const std::uint8_t code = map_.WriteCoils(address, {&*bit, 1})) return code;
    PutEcho();
    return 0;
  }

  std::optional<std::uint8_t> CoilBit(std::uint16_t value) const {
    if (limits_.coilValueByBytes) {
      if ((value >> 8) == 0xFF) return 1;
      if ((value & 0xFF) == 0) return 0;
      return std::nullopt;
    }
    if (value == kCoilOn) return 1;
    if (value == kCoilOff) return 0;
    return std::nullopt;
  }

  std::uint8_t WriteSingleRegister() {
    std::uint16_t address, value;
    if (!ReadExactly(address, value)) return exception::kIllegalDataValue;
    if (!map_.Contains(Table::HoldingRegisters, address, 1)) return exception::kIllegalDataAddress;
    if (const std::uint8_t code = map_.WriteHoldingRegisters(address, {&value, 1})) return code;
    PutEcho();
    return 0;
  }

  std::uint8_t WriteMultipleCoils() {
    std::uint16_t start, count;
    std::uint8_t byteCount;
    if (!fields_.u16be(start) || !fields_.u16be(count) || !fields_.u8(byteCount)) {
      return exception::kIllegalDataValue;
    }
    if (const std::uint8_t code = CheckCount(count, limits_.maxWriteBits)) return code;
    if (byteCount != PackedBitBytes(count) || fields_.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    if (!map_.Contains(Table::Coils, start, count)) return exception::kIllegalDataAddress;
    std::array<std::uint8_t, kMaxAnnouncedBytes> packed{};
    fields_.bytes(byteCount, packed.data());
    std::array<std::uint8_t, 8 * kMaxAnnouncedBytes> bits{};
    for (std::size_t i = 0; i < count; ++i) bits[i] = (packed[i / 8] >> (i % 8)) & 1;
    if (const std::uint8_t code = map_.WriteCoils(start, {bits.data(), count})) return code;
    PutAddressAndCount(start, count);
    return 0;
  }

  std::uint8_t WriteMultipleRegisters() {
    std::uint16_t start, count;
    std::uint8_t byteCount;
    if (!fields_.u16be(start) || !fields_.u16be(count) || !fields_.u8(byteCount)) {
      return exception::kIllegalDataValue;
    }
    if (const std::uint8_t code = CheckCount(count, limits_.maxWriteRegisters)) return code;
    if (byteCount != 2u * count || fields_.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    if (!map_.Contains(Table::HoldingRegisters, start, count)) {
      return exception::kIllegalDataAddress;
    }
    std::array<std::uint16_t, kMaxAnnouncedRegisters> registers{};
    for (std::size_t i = 0; i < count; ++i) fields_.u16be(registers[i]);
    if (const std::uint8_t code = map_.WriteHoldingRegisters(start, {registers.data(), count})) {
      return code;
    }
    PutAddressAndCount(start, count);
    return 0;
  }

  std::uint8_t MaskWriteRegister() {
    std::uint16_t address, andMask, orMask;
    if (!ReadExactly(address, andMask, orMask)) return exception::kIllegalDataValue;
    if (!map_.Contains(Table::HoldingRegisters, address, 1)) return exception::kIllegalDataAddress;
    std::uint16_t value = 0;
    if (const std::uint8_t code = map_.ReadRegisters(Table::HoldingRegisters, address, {&value, 1})) {
      return code;
    }
    value = static_cast<std::uint16_t>((value & andMask) | (orMask & ~andMask));
    if (const std::uint8_t code = map_.WriteHoldingRegisters(address, {&value, 1})) return code;
    PutEcho();
    return 0;
  }

  std::uint8_t ReadWriteRegisters() {
    std::uint16_t readStart, readCount, writeStart, writeCount;
    std::uint8_t byteCount;
    if (!fields_.u16be(readStart) || !fields_.u16be(readCount) || !fields_.u16be(writeStart) ||
        !fields_.u16be(writeCount) || !fields_.u8(byteCount)) {
      return exception::kIllegalDataValue;
    }
    if (const std::uint8_t code = CheckCount(readCount, kMaxReadWriteReadRegisters)) return code;
    if (const std::uint8_t code = CheckCount(writeCount, kMaxReadWriteWriteRegisters)) return code;
    if (byteCount != 2u * writeCount || fields_.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    if (!map_.Contains(Table::HoldingRegisters, writeStart, writeCount) ||
        !map_.Contains(Table::HoldingRegisters, readStart, readCount)) {
      return exception::kIllegalDataAddress;
    }
    std::array<std::uint16_t, kMaxReadWriteWriteRegisters> registers{};
    for (std::size_t i = 0; i < writeCount; ++i) fields_.u16be(registers[i]);
    if (const std::uint8_t code = map_.WriteHoldingRegisters(writeStart, {registers.data(), writeCount})) {
      return code;
    }
    return ReadRegistersInto(Table::HoldingRegisters, readStart, readCount);
  }

  std::uint8_t Diagnostics() {
    std::uint16_t subFunction;
    if (!fields_.u16be(subFunction)) return exception::kIllegalDataValue;
    if (subFunction != kDiagnosticsReturnQueryData) return exception::kIllegalFunction;
    if (request_.size() > reply_.size()) return exception::kIllegalDataValue;
    PutEcho();
    return 0;
  }

  // Reads the fields of a request that has nothing after them.
  template <typename... Fields>
  bool ReadExactly(Fields&... fields) {
    return (fields_.u16be(fields) && ...) && fields_.empty();
  }

  // 0 when the count lies in 1..maximum, else the exception to answer with.
  std::uint8_t CheckCount(std::uint32_t count, std::uint32_t maximum) const {
    if (count == 0) return limits_.zeroCountException;
    return count <= maximum ? 0 : limits_.countException;
  }

  std::uint8_t CheckReadCount(std::uint32_t count, std::uint32_t maximum) const {
    return count == 0 && limits_.acceptEmptyReads ? 0 : CheckCount(count, maximum);
  }

  std::uint8_t ReadRegistersInto(Table table, std::uint16_t start, std::uint16_t count) {
    std::array<std::uint16_t, kMaxReadRegisters> registers{};
    if (const std::uint8_t code = map_.ReadRegisters(table, start, {registers.data(), count})) {
      return code;
    }
    Put8(function_);
    Put8(static_cast<std::uint8_t>(2 * count));
    for (std::size_t i = 0; i < count; ++i) Put16(registers[i]);
    return 0;
  }

  void PutCountedBits(std::span<const std::uint8_t> bits) {
    Put8(function_);
    const std::size_t byteCount = PackedBitBytes(bits.size());
    Put8(static_cast<std::uint8_t>(byteCount));
    std::fill_n(reply_.begin() + length_, byteCount, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (bits[i] != 0) reply_[length_ + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    }
    length_ += byteCount;
  }

  void PutAddressAndCount(std::uint16_t start, std::uint16_t count) {
    Put8(function_);
    Put16(start);
    Put16(count);
  }

  void PutEcho() {
    std::copy(request_.begin(), request_.end(), reply_.begin());
    length_ = request_.size();
  }

  void Put8(std::uint8_t v) { reply_[length_++] = v; }
  void Put16(std::uint16_t v) {
    StoreUnsigned<ByteOrder::Big>(v, reply_.data() + length_);
    length_ += 2;
  }

  std::span<const std::uint8_t> request_;
  ByteReader fields_;
  DataMap& map_;
  ReplyPdu& reply_;
  const ServerLimits& limits_;
  std::uint8_t function_ = 0;
  std::size_t length_ = 0;
};

}  // namespace

std::size_t Serve(std::span<const std::uint8_t> request, DataMap& map, ReplyPdu& reply, const ServerLimits& limits) {
  return Responder(request, map, reply, limits).Run();
}

std::size_t WriteExceptionReply(std::uint8_t function, std::uint8_t code, ReplyPdu& reply) {
  reply[0] = static_cast<std::uint8_t>(function | kExceptionFlag);
  reply[1] = code;
  return 2;
}

}  // namespace nx::modbus
