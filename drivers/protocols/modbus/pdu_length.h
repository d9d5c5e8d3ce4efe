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

// How a PDU of one function code continues after the code: `fixed` bytes, the last of which
// is a byte count when `counted` (the count's bytes then follow).
struct FunctionLayout {
  std::uint8_t function = 0;
  std::size_t fixed = 0;
  bool counted = false;
};

class PduSizer {
 public:
  // Requests, as a serving device receives them: sized by their function code alone.
  static PduSizer ForRequests();
  // The reply to `request`: its own function code is sized by the request's expectation (so
  // vendor functions work); an exception by its one code byte; any other code as a standard reply.
  static PduSizer ForReplyTo(const Request& request);
  // The reply to `request` as a serial master reads it: every function code other than an
  // exception is sized by the request's expectation (a wrong code is caught by the check).
  static PduSizer ForTransaction(const Request& request);
  // Replies of vendor functions sized from `layouts` (which must outlive the sizer); an
  // exception by its one code byte. A byte that is neither stays in the PDU and the next byte
  // is taken as the function code.
  static PduSizer ForFunctions(std::span<const FunctionLayout> layouts);

  PduLength Measure(std::span<const std::uint8_t> head) const;

 private:
  PduSizer() = default;

  enum class Mode : std::uint8_t { Requests, Replies, Transaction, Functions };

  Mode m_mode = Mode::Requests;
  std::uint8_t m_function = 0;
  Expectation m_expect;
  std::span<const FunctionLayout> m_layouts;
};

}  // namespace nx::modbus
