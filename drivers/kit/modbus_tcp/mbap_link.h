// MBAP on the driver kit's links: the framer that cuts Modbus TCP/UDP responses by the length
// field of their header, and the matcher that takes the response carrying the request's
// transaction identifier, drops a late answer to the request before it and fails any other.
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
  explicit MbapMatcher(std::size_t pduLimit) : m_pduLimit(pduLimit) {}
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  std::size_t m_pduLimit;
  TransactionIds m_ids;
};

}  // namespace nx::modbus
