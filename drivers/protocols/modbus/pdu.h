// Modbus PDUs: function codes, exception codes, the protocol's limits, and the builders of client
// requests. A PDU starts at the function code; framings (RTU, MBAP, ASCII) wrap it.
//
// A built Request carries, beside its bytes, what its reply must look like (its Expectation), so
// that the reply check and the RTU assembler size and judge the reply from the request, as vendor
// function codes require.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/protocols/common/bits.h"

namespace nx::modbus {

// Function codes.
namespace fc {
inline constexpr std::uint8_t kReadCoils = 0x01;
inline constexpr std::uint8_t kReadDiscreteInputs = 0x02;
inline constexpr std::uint8_t kReadHoldingRegisters = 0x03;
inline constexpr std::uint8_t kReadInputRegisters = 0x04;
inline constexpr std::uint8_t kWriteSingleCoil = 0x05;
inline constexpr std::uint8_t kWriteSingleRegister = 0x06;
inline constexpr std::uint8_t kDiagnostics = 0x08;
inline constexpr std::uint8_t kWriteMultipleCoils = 0x0F;
inline constexpr std::uint8_t kWriteMultipleRegisters = 0x10;
// Counted requests (a byte count after the code); devices put vendor records behind them
// (the parameter groups of group_functions.h).
inline constexpr std::uint8_t kReadFileRecord = 0x14;
inline constexpr std::uint8_t kWriteFileRecord = 0x15;
inline constexpr std::uint8_t kMaskWriteRegister = 0x16;
inline constexpr std::uint8_t kReadWriteMultipleRegisters = 0x17;
}  // namespace fc

// An exception reply carries the request's function code with this bit set.
inline constexpr std::uint8_t kExceptionFlag = 0x80;

// Diagnostics sub-function that echoes the request's data.
inline constexpr std::uint16_t kDiagnosticsReturnQueryData = 0x0000;

// Exception codes. A reply may carry any byte; these are the ones with a meaning.
namespace exception {
inline constexpr std::uint8_t kIllegalFunction = 0x01;
inline constexpr std::uint8_t kIllegalDataAddress = 0x02;
inline constexpr std::uint8_t kIllegalDataValue = 0x03;
inline constexpr std::uint8_t kServerDeviceFailure = 0x04;
}  // namespace exception

// Single-coil write values.
inline constexpr std::uint16_t kCoilOn = 0xFF00;
inline constexpr std::uint16_t kCoilOff = 0x0000;

// Limits.
inline constexpr std::size_t kMaxPduLength = 253;
inline constexpr std::uint16_t kMaxReadBits = 2000;
inline constexpr std::uint16_t kMaxWriteBits = 1968;
inline constexpr std::uint16_t kMaxReadRegisters = 125;
inline constexpr std::uint16_t kMaxWriteRegisters = 123;
inline constexpr std::uint16_t kMaxReadWriteReadRegisters = 125;
inline constexpr std::uint16_t kMaxReadWriteWriteRegisters = 121;
// Data bytes a read reply may carry (125 registers).
inline constexpr std::size_t kMaxReadDataBytes = 2 * kMaxReadRegisters;
// Data bytes a multiple-register write may carry (123 registers).
inline constexpr std::size_t kMaxWriteDataBytes = 2 * kMaxWriteRegisters;

// Bytes a register holds: 2 for plain 16-bit registers; devices that hold one 32-bit value (or
// one 64-bit value, or an 8-character string) per address count their quantities in such units.
inline constexpr std::size_t kRegisterBytes = 2;

enum class ReplyShape : std::uint8_t {
  Counted,  // function, byte count, data (reads)
  Echo,     // function, then fields repeated from the request (writes, diagnostics)
};

struct Expectation {
  ReplyShape shape = ReplyShape::Counted;
  // Counted: the byte count the reply must carry, unless anyByteCount.
  std::size_t byteCount = 0;
  bool anyByteCount = false;
  // Counted: a larger byte count is taken too (devices that pad their replies); the data are the
  // byteCount bytes asked for.
  bool longerByteCount = false;
  // Echo: how many bytes after the function code the reply repeats from the request.
  std::size_t echoLength = 0;
  // Echo: false accepts any echo of the right length (devices that do not repeat faithfully).
  bool compareEcho = true;
};

class Request {
 public:
  // `pdu` must hold 1 to kMaxPduLength bytes (the builders below make sure of it); anything
  // beyond kMaxPduLength is cut off.
  Request(std::span<const std::uint8_t> pdu, const Expectation& expectation);

  std::span<const std::uint8_t> Pdu() const { return {m_bytes.data(), m_length}; }
  std::uint8_t Function() const { return m_bytes[0]; }

  // What the reply must look like; a driver may relax it (any byte count, no echo comparison).
  Expectation expect;

 private:
  std::array<std::uint8_t, kMaxPduLength> m_bytes{};
  std::size_t m_length = 0;
};

// Builders. Each returns nothing when its arguments fall outside the protocol's limits (a
// quantity of 0 or above the maximum, data that would not fit a PDU), so no caller can send a
// request that a conforming device must refuse. Multi-byte fields go high byte first.

// Functions 1 and 2: `quantity` bits from `address`.
std::optional<Request> ReadBits(std::uint8_t function, std::uint16_t address, std::uint16_t quantity);

// Functions 3 and 4 (and vendor reads of the same shape): `quantity` registers of
// `registerBytes` bytes each; the reply must carry quantity * registerBytes data bytes.
std::optional<Request> ReadRegisters(std::uint8_t function, std::uint16_t address, std::uint16_t quantity,
                                     std::size_t registerBytes = kRegisterBytes);

// Function 5.
Request WriteSingleCoil(std::uint16_t address, bool on);

// Function 6: `value` goes on the wire high byte first.
Request WriteSingleRegister(std::uint16_t address, std::uint16_t value);

// Function 15: one entry per coil, non-zero meaning on; packed from bit 0 of the first byte.
std::optional<Request> WriteMultipleCoils(std::uint16_t address, std::span<const std::uint8_t> coils);

// Function 16 (and vendor writes of the same shape): `data` as it goes on the wire; the
// quantity is data.size() / registerBytes.
std::optional<Request> WriteRegisters(std::uint8_t function, std::uint16_t address, std::span<const std::uint8_t> data,
                                      std::size_t registerBytes = kRegisterBytes);

// Function 22: register = (register AND andMask) OR (orMask AND NOT andMask).
Request MaskWriteRegister(std::uint16_t address, std::uint16_t andMask, std::uint16_t orMask);

// Function 23: writes `writeData` at `writeAddress`, then reads `readQuantity` registers.
std::optional<Request> ReadWriteRegisters(std::uint16_t readAddress, std::uint16_t readQuantity,
                                          std::uint16_t writeAddress, std::span<const std::uint8_t> writeData);

// Function 8. The reply is expected to repeat the whole request, as it does for sub-function 0
// (return query data).
std::optional<Request> Diagnostics(std::uint16_t subFunction, std::span<const std::uint8_t> data);

// Bytes that `count` bits take when packed eight to a byte.
using protocols::PackedBitBytes;

}  // namespace nx::modbus
