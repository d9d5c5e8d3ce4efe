// The serving side: decodes one request PDU, checks it, and answers it from a data map. As a
// conforming server does, every request is checked in this order before the map is touched:
// the count against the protocol's maximum (or the limits given), the request's own byte count
// and length, then the addressed range against the map. A failed check is answered with an
// exception reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus {

enum class Table : std::uint8_t { Coils, DiscreteInputs, InputRegisters, HoldingRegisters };

// The data a serving driver answers from. Serve calls Contains before every read or write, so an
// implementation only sees ranges it holds. Reads and writes return 0 when done, or the exception
// code to answer with (for example exception::kServerDeviceFailure). Bits travel one per byte
// (0 or 1). A mask write is a read and a write of one holding register: a map shared between
// threads is guarded by its owner around the whole Serve call.
class DataMap {
 public:
  virtual ~DataMap() = default;
  virtual bool Contains(Table table, std::uint32_t start, std::uint32_t count) const = 0;
  virtual std::uint8_t ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) = 0;
  virtual std::uint8_t ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) = 0;
  virtual std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) = 0;
  virtual std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) = 0;
};

// What a serving driver accepts. The defaults are the protocol's. Reads never go above the
// protocol's maximum, whatever is set, because the reply could not carry them.
struct ServerLimits {
  std::uint16_t maxReadBits = kMaxReadBits;
  std::uint16_t maxReadRegisters = kMaxReadRegisters;
  std::uint16_t maxWriteBits = kMaxWriteBits;
  std::uint16_t maxWriteRegisters = kMaxWriteRegisters;
  // The exception for a count above its maximum: illegal data value, as the protocol says.
  std::uint8_t countException = exception::kIllegalDataValue;
  // The exception for a count of 0: illegal data value, as the protocol says.
  std::uint8_t zeroCountException = exception::kIllegalDataValue;
  // Answer a read of 0 bits or registers (functions 1 to 4) with an empty reply instead.
  bool acceptEmptyReads = false;
  // Read a single-coil value by its bytes, as some slaves do: a first byte of 0xFF sets the
  // coil, otherwise a second byte of 0 clears it; anything else is an illegal data value.
  // Without it only 0xFF00 and 0x0000 are accepted.
  bool coilValueByBytes = false;
};

using ReplyPdu = std::array<std::uint8_t, kMaxPduLength>;

// Answers `request` from `map` into `reply`; returns the reply's length, 0 for an empty request
// (nothing to answer). Functions 1-6, 15, 16, 22, 23 and 8 with sub-function 0 are served; any
// other function gets exception 1.
std::size_t Serve(std::span<const std::uint8_t> request, DataMap& map, ReplyPdu& reply,
                  const ServerLimits& limits = {});

// An exception reply: the function code with kExceptionFlag set, then the code. Returns 2.
std::size_t WriteExceptionReply(std::uint8_t function, std::uint8_t code, ReplyPdu& reply);

}  // namespace nx::modbus
