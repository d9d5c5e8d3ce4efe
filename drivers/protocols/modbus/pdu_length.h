// How long a PDU is, worked out from its leading bytes in the three steps of a serial receiver:
// the function code tells how many bytes follow it before the rest's length is known (a byte
// count, or fixed fields), and those bytes tell the rest. Only framings without a length field
// (RTU) need this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus {

struct PduLength {
  bool known = false;
  // known: the PDU's whole length. Otherwise: the leading bytes needed to tell more.
  std::size_t bytes = 1;
};

class PduSizer {
 public:
  // Requests, as a serving device receives them: sized by their function code alone.
  static PduSizer ForRequests();
  // The reply to `request`: its own function code is sized by the request's expectation (so
  // vendor functions work); an exception by its one code byte; any other code as a standard reply.
  static PduSizer ForReplyTo(const Request& request);

  PduLength Measure(std::span<const std::uint8_t> head) const;

 private:
  PduSizer() = default;

  bool replies_ = false;
  std::uint8_t function_ = 0;
  Expectation expect_;
};

}  // namespace nx::modbus
