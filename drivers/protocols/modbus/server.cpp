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
      : m_request(request), m_fields(request), m_map(map), m_reply(reply), m_limits(limits) {}

  std::size_t Run() {
    if (!m_fields.u8(m_function)) return 0;
    if (const std::uint8_t code = Dispatch(); code != 0) {
      return WriteExceptionReply(m_function, code, m_reply);
    }
    return m_length;
  }

 private:
  std::uint8_t Dispatch() {
    switch (m_function) {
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
    if (const std::uint8_t code = CheckReadCount(count, std::min(m_limits.maxReadBits, kMaxReadBits))) return code;
    if (!m_map.Contains(table, start, count)) return exception::kIllegalDataAddress;
    std::array<std::uint8_t, kMaxReadBits> bits{};
    if (const std::uint8_t code = m_map.ReadBits(table, start, {bits.data(), count})) return code;
    PutCountedBits({bits.data(), count});
    return 0;
  }

  std::uint8_t ReadRegisters(Table table) {
    std::uint16_t start, count;
    if (!ReadExactly(start, count)) return exception::kIllegalDataValue;
    if (const std::uint8_t code = CheckReadCount(count, std::min(m_limits.maxReadRegisters, kMaxReadRegisters))) {
      return code;
    }
    if (!m_map.Contains(table, start, count)) return exception::kIllegalDataAddress;
    return ReadRegistersInto(table, start, count);
  }

  std::uint8_t WriteSingleCoil() {
    std::uint16_t address, value;
    if (!ReadExactly(address, value)) return exception::kIllegalDataValue;
    if (!m_map.Contains(Table::Coils, address, 1)) return exception::kIllegalDataAddress;
    const std::optional<std::uint8_t> bit = CoilBit(value);
    if (!bit) return exception::kIllegalDataValue;
    if (const std::uint8_t code = m_map.WriteCoils(address, {&*bit, 1})) return code;
    PutEcho();
    return 0;
  }

  std::optional<std::uint8_t> CoilBit(std::uint16_t value) const {
    if (m_limits.coilValueByBytes) {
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
    if (!m_map.Contains(Table::HoldingRegisters, address, 1)) return exception::kIllegalDataAddress;
    if (const std::uint8_t code = m_map.WriteHoldingRegisters(address, {&value, 1})) return code;
    PutEcho();
    return 0;
  }

  std::uint8_t WriteMultipleCoils() {
    std::uint16_t start, count;
    std::uint8_t byteCount;
    if (!m_fields.u16be(start) || !m_fields.u16be(count) || !m_fields.u8(byteCount)) {
      return exception::kIllegalDataValue;
    }
    if (const std::uint8_t code = CheckCount(count, m_limits.maxWriteBits)) return code;
    if (byteCount != PackedBitBytes(count) || m_fields.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    if (!m_map.Contains(Table::Coils, start, count)) return exception::kIllegalDataAddress;
    std::array<std::uint8_t, kMaxAnnouncedBytes> packed{};
    m_fields.bytes(byteCount, packed.data());
    std::array<std::uint8_t, 8 * kMaxAnnouncedBytes> bits{};
    for (std::size_t i = 0; i < count; ++i) bits[i] = (packed[i / 8] >> (i % 8)) & 1;
    if (const std::uint8_t code = m_map.WriteCoils(start, {bits.data(), count})) return code;
    PutAddressAndCount(start, count);
    return 0;
  }

  std::uint8_t WriteMultipleRegisters() {
    std::uint16_t start, count;
    std::uint8_t byteCount;
    if (!m_fields.u16be(start) || !m_fields.u16be(count) || !m_fields.u8(byteCount)) {
      return exception::kIllegalDataValue;
    }
    if (const std::uint8_t code = CheckCount(count, m_limits.maxWriteRegisters)) return code;
    if (byteCount != 2u * count || m_fields.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    if (!m_map.Contains(Table::HoldingRegisters, start, count)) {
      return exception::kIllegalDataAddress;
    }
    std::array<std::uint16_t, kMaxAnnouncedRegisters> registers{};
    for (std::size_t i = 0; i < count; ++i) m_fields.u16be(registers[i]);
    if (const std::uint8_t code = m_map.WriteHoldingRegisters(start, {registers.data(), count})) {
      return code;
    }
    PutAddressAndCount(start, count);
    return 0;
  }

  std::uint8_t MaskWriteRegister() {
    std::uint16_t address, andMask, orMask;
    if (!ReadExactly(address, andMask, orMask)) return exception::kIllegalDataValue;
    if (!m_map.Contains(Table::HoldingRegisters, address, 1)) return exception::kIllegalDataAddress;
    std::uint16_t value = 0;
    if (const std::uint8_t code = m_map.ReadRegisters(Table::HoldingRegisters, address, {&value, 1})) {
      return code;
    }
    value = static_cast<std::uint16_t>((value & andMask) | (orMask & ~andMask));
    if (const std::uint8_t code = m_map.WriteHoldingRegisters(address, {&value, 1})) return code;
    PutEcho();
    return 0;
  }

  std::uint8_t ReadWriteRegisters() {
    std::uint16_t readStart, readCount, writeStart, writeCount;
    std::uint8_t byteCount;
    if (!m_fields.u16be(readStart) || !m_fields.u16be(readCount) || !m_fields.u16be(writeStart) ||
        !m_fields.u16be(writeCount) || !m_fields.u8(byteCount)) {
      return exception::kIllegalDataValue;
    }
    if (const std::uint8_t code = CheckCount(readCount, kMaxReadWriteReadRegisters)) return code;
    if (const std::uint8_t code = CheckCount(writeCount, kMaxReadWriteWriteRegisters)) return code;
    if (byteCount != 2u * writeCount || m_fields.remaining() != byteCount) {
      return exception::kIllegalDataValue;
    }
    if (!m_map.Contains(Table::HoldingRegisters, writeStart, writeCount) ||
        !m_map.Contains(Table::HoldingRegisters, readStart, readCount)) {
      return exception::kIllegalDataAddress;
    }
    std::array<std::uint16_t, kMaxReadWriteWriteRegisters> registers{};
    for (std::size_t i = 0; i < writeCount; ++i) m_fields.u16be(registers[i]);
    if (const std::uint8_t code = m_map.WriteHoldingRegisters(writeStart, {registers.data(), writeCount})) {
      return code;
    }
    return ReadRegistersInto(Table::HoldingRegisters, readStart, readCount);
  }

  std::uint8_t Diagnostics() {
    std::uint16_t subFunction;
    if (!m_fields.u16be(subFunction)) return exception::kIllegalDataValue;
    if (subFunction != kDiagnosticsReturnQueryData) return exception::kIllegalFunction;
    if (m_request.size() > m_reply.size()) return exception::kIllegalDataValue;
    PutEcho();
    return 0;
  }

  // Reads the fields of a request that has nothing after them.
  template <typename... Fields>
  bool ReadExactly(Fields&... fields) {
    return (m_fields.u16be(fields) && ...) && m_fields.empty();
  }

  // 0 when the count lies in 1..maximum, else the exception to answer with.
  std::uint8_t CheckCount(std::uint32_t count, std::uint32_t maximum) const {
    if (count == 0) return m_limits.zeroCountException;
    return count <= maximum ? 0 : m_limits.countException;
  }

  std::uint8_t CheckReadCount(std::uint32_t count, std::uint32_t maximum) const {
    return count == 0 && m_limits.acceptEmptyReads ? 0 : CheckCount(count, maximum);
  }

  std::uint8_t ReadRegistersInto(Table table, std::uint16_t start, std::uint16_t count) {
    std::array<std::uint16_t, kMaxReadRegisters> registers{};
    if (const std::uint8_t code = m_map.ReadRegisters(table, start, {registers.data(), count})) {
      return code;
    }
    Put8(m_function);
    Put8(static_cast<std::uint8_t>(2 * count));
    for (std::size_t i = 0; i < count; ++i) Put16(registers[i]);
    return 0;
  }

  void PutCountedBits(std::span<const std::uint8_t> bits) {
    Put8(m_function);
    const std::size_t byteCount = PackedBitBytes(bits.size());
    Put8(static_cast<std::uint8_t>(byteCount));
    std::fill_n(m_reply.begin() + m_length, byteCount, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (bits[i] != 0) m_reply[m_length + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    }
    m_length += byteCount;
  }

  void PutAddressAndCount(std::uint16_t start, std::uint16_t count) {
    Put8(m_function);
    Put16(start);
    Put16(count);
  }

  void PutEcho() {
    std::copy(m_request.begin(), m_request.end(), m_reply.begin());
    m_length = m_request.size();
  }

  void Put8(std::uint8_t v) { m_reply[m_length++] = v; }
  void Put16(std::uint16_t v) {
    bytes::StoreUnsigned<bytes::ByteOrder::Big>(v, m_reply.data() + m_length);
    m_length += 2;
  }

  std::span<const std::uint8_t> m_request;
  bytes::ByteReader m_fields;
  DataMap& m_map;
  ReplyPdu& m_reply;
  const ServerLimits& m_limits;
  std::uint8_t m_function = 0;
  std::size_t m_length = 0;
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
