// Shared by the Modbus fuzz targets: the leading bytes of an input choose the request that was
// asked, so one input drives both the question and the answer.
//
// A request takes 6 bytes: kind, address (2), quantity (2), flags. The quantity is folded into
// the range of the chosen builder so that most inputs make a request. Flags: bit 0 accepts any
// byte count, bit 1 skips the echo comparison.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "drivers/protocols/modbus/pdu.h"
#include "platform/bytes/byte_reader.h"

namespace nx::modbus::fuzzing {

// A property that must hold for every input; a breach aborts, which the fuzzer reports.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

inline constexpr std::size_t kRequestSpecLength = 6;

inline std::optional<Request> RequestFrom(bytes::ByteReader& input) {
  std::uint8_t kind, flags;
  std::uint16_t address, quantity;
  if (!input.u8(kind) || !input.u16be(address) || !input.u16be(quantity) || !input.u8(flags)) {
    return std::nullopt;
  }
  // Write data: a pattern that depends on the address, as long as the builder needs.
  const auto data = [address](std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(address + 7 * i);
    return bytes;
  };
  const auto in = [quantity](std::uint16_t maximum) { return static_cast<std::uint16_t>(quantity % maximum + 1); };
  std::optional<Request> request;
  switch (kind % 12) {
    case 0:
      request = ReadBits(fc::kReadCoils, address, in(kMaxReadBits));
      break;
    case 1:
      request = ReadBits(fc::kReadDiscreteInputs, address, in(kMaxReadBits));
      break;
    case 2:
      request = ReadRegisters(fc::kReadHoldingRegisters, address, in(kMaxReadRegisters));
      break;
    case 3:
      request = ReadRegisters(fc::kReadInputRegisters, address, in(kMaxReadRegisters));
      break;
    case 4:  // a vendor read of 32-bit registers
      request = ReadRegisters(static_cast<std::uint8_t>(0x41 + kind / 12 % 3), address, in(62), 4);
      break;
    case 5:
      request = WriteSingleCoil(address, quantity & 1);
      break;
    case 6:
      request = WriteSingleRegister(address, quantity);
      break;
    case 7:
      request = WriteMultipleCoils(address, data(in(kMaxWriteBits)));
      break;
    case 8:
      request = WriteRegisters(fc::kWriteMultipleRegisters, address, data(2 * std::size_t{in(kMaxWriteRegisters)}));
      break;
    case 9:
      request = MaskWriteRegister(address, quantity, static_cast<std::uint16_t>(~quantity));
      break;
    case 10:
      request = ReadWriteRegisters(address, in(kMaxReadWriteReadRegisters), quantity,
                                   data(2 * std::size_t{in(kMaxReadWriteWriteRegisters)}));
      break;
    default:
      request = Diagnostics(kDiagnosticsReturnQueryData, data(quantity % 16));
      break;
  }
  Require(request.has_value());
  request->expect.anyByteCount = flags & 1;
  request->expect.compareEcho = !(flags & 2);
  return request;
}

}  // namespace nx::modbus::fuzzing
