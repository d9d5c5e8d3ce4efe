// Modbus TCP as GS series AC drives speak it behind their Ethernet interface: a block read of
// holding registers (function 3, unit 8) and a write of one register (function 16, unit 0, a
// quantity of 1), and the checks of their replies: the MBAP length and protocol fields, the
// transaction number, the function, the byte count of a read, the echo of a write, and the
// exception codes. Pure code: no socket or clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nx::modbus {

inline constexpr std::uint16_t kGsDefaultPort = 502;
inline constexpr std::size_t kGsReadLength = 12;
inline constexpr std::size_t kGsWriteLength = 15;

std::vector<std::uint8_t> GsReadRequest(std::uint16_t transaction, std::uint16_t firstRegister, std::uint16_t count);
std::vector<std::uint8_t> GsWriteRequest(std::uint16_t transaction, std::uint16_t reg, std::uint16_t value);

enum class GsReplyCheck : std::uint8_t {
  Good,
  OtherTransaction,  // not this request's: keep waiting
  FrameError,        // a bad length or protocol field, a wrong echo, a reply cut short
  BadLength,         // a read's byte count other than twice the registers asked for
  BadAddress,        // exception 2
  Exception,         // any other exception code
  Failed,            // a reply of another function: the attempt fails without a message
};

struct GsRequestShape {
  std::uint16_t transaction = 0;
  bool write = false;
  std::uint16_t reg = 0;    // the first register read, or the register written
  std::uint16_t count = 1;  // registers read
};

struct GsReply {
  std::uint8_t exceptionCode = 0;
  std::span<const std::uint8_t> registers;  // a read's, high byte first, inside the frame
};

GsReplyCheck CheckGsReply(const GsRequestShape& request, std::span<const std::uint8_t> frame, GsReply& reply);

}  // namespace nx::modbus
