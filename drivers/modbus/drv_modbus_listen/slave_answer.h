// The answer of a slave device to one request of a remote master, served from its memory
// image. The protocol library serves the standard requests with its checks (count against the
// protocol's maximum, byte count, range against the image); "Daniels/Enron" devices answer
// reads and writes of their 32-bit ranges here, with the same checks in the same order, the
// counts limited to what a reply or request of 4-byte values can carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/modbus/drv_modbus_listen/image.h"
#include "drivers/protocols/modbus/server.h"

namespace nx::modbus_listen {

// The most 32-bit values a read reply and a write request carry.
inline constexpr std::uint16_t kMaxWideReadValues = 62;
inline constexpr std::uint16_t kMaxWideWriteValues = 61;

struct SlaveRequest {
  std::span<const std::uint8_t> pdu;  // from the function code
  bool wideValue = false;             // a single-register write with a 32-bit value
};

// Answers `request` into `reply` (a PDU); returns its length. Functions 1 to 6, 8, 15 and 16
// are served; any other gets exception 1.
std::size_t AnswerRequest(const SlaveRequest& request, CModbusSlaveImage& image, bool danielsEnron,
                          nx::modbus::ReplyPdu& reply);

}  // namespace nx::modbus_listen
