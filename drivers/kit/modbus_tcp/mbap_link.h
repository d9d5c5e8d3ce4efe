// MBAP on the driver kit's links: the framer that cuts Modbus TCP/UDP responses by the length
// field of their header, and the matcher that takes the response carrying the request's
// transaction identifier, drops a late answer to the request before it and fails any other
// (the kit's number matcher on the identifier, after the header's own checks).
#pragma once

#include <cstddef>
#include <span>

#include "drivers/kit/modbus_tcp/mbap_client_match.h"
#include "drivers/kit/transport/framing.h"

namespace nx::modbus {

// A response's header and PDU, at least one PDU byte and shorter than `pduLimit`.
kit::LengthField MbapLengthField(std::size_t pduLimit);

class MbapMatcher final : public kit::Matcher {
 public:
  // The client numbers its requests from 1: before the first, the request before it is
  // transaction 0, whose late answer is dropped.
  explicit MbapMatcher(std::size_t pduLimit) : m_pduLimit(pduLimit) { m_transactions.Expect(0); }
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  std::size_t m_pduLimit;
  // The transaction identifier, the header's first two bytes; the request before is stale.
  kit::NumberMatcher m_transactions{{.offset = 0, .width = 2, .bigEndian = true}};
};

}  // namespace nx::modbus
