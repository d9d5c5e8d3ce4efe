// A framing wraps a PDU into an application data unit (ADU) and checks what it added. RTU, MBAP
// and ASCII each provide one filled table; the PDU code is written once, against the span that
// starts at the function code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "drivers/protocols/modbus/cause.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"

namespace nx::modbus {

// The largest ADU of any framing (MBAP: 7-byte header and a full PDU).
inline constexpr std::size_t kMaxAduLength = 260;

struct AduHeader {
  std::uint16_t transaction = 0;  // MBAP only
  std::uint8_t unit = 0;
};

struct Framing {
  std::size_t headLength;    // bytes before the PDU
  std::size_t tailLength;    // bytes after it
  std::size_t maxAduLength;  // headLength + kMaxPduLength + tailLength
  bool hasTransaction;       // the head carries a transaction identifier
  // Writes the ADU for `pdu` into `adu`; returns its length, or 0 when the PDU is empty, longer
  // than kMaxPduLength, or `adu` is too small.
  std::size_t (*wrap)(const AduHeader& header, std::span<const std::uint8_t> pdu, std::span<std::uint8_t> adu);
  // Checks the framing's own fields of a whole ADU (lengths, checksum, protocol) and, when Ok,
  // fills `header` and points `pdu` at the PDU inside `adu`.
  Cause (*check)(std::span<const std::uint8_t> adu, AduHeader& header, std::span<const std::uint8_t>& pdu);
};

// The whole check of a reply ADU: the framing's fields, the transaction (where the framing has
// one) and the unit against those sent, then the PDU against the request.
Verdict CheckReply(const Framing& framing, std::span<const std::uint8_t> adu, const AduHeader& sent,
                   const Request& request);

}  // namespace nx::modbus
