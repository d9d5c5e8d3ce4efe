// Judges a reply PDU against the request it answers. The whole reply is checked before anything
// of it is handed out: only an Ok verdict carries data.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/cause.h"
#include "drivers/protocols/modbus/pdu.h"

namespace nx::modbus {

struct Verdict {
  Cause cause = Cause::Short;
  // Cause::Exception: the code the device sent.
  std::uint8_t exceptionCode = 0;
  // Cause::Ok and a counted reply: the data bytes after the byte count; empty otherwise.
  std::span<const std::uint8_t> data = {};
};

// Checks, in this order: an exception reply to this function (exactly its code, nothing more), the
// function code, then the byte count against the request (counted replies) or the echoed fields
// (write replies), and the reply's length against what its own fields declare.
Verdict CheckPdu(const Request& request, std::span<const std::uint8_t> pdu);

}  // namespace nx::modbus
