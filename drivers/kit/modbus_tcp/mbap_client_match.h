// Matching MBAP responses to the request a client socket has in progress. A socket keeps one
// request outstanding; a response carries either its transaction identifier, the one of the
// request before it (a late answer, read and dropped), or anything else (a bad response).
//
// Pure code over a header, so that the socket's matcher and the fuzz target run the same
// matching.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/protocols/modbus/mbap_framing.h"

namespace nx::modbus {

// Bytes a client keeps for one request or one response PDU.
inline constexpr std::size_t kMbapClientBufferSize = 512;
// A TCP response PDU must be shorter than this; a UDP one shorter than kMbapUdpPduLimit, so that
// header and PDU fit one datagram buffer.
inline constexpr std::size_t kMbapTcpPduLimit = kMbapClientBufferSize;
inline constexpr std::size_t kMbapUdpPduLimit = kMbapClientBufferSize - 7;

struct TransactionIds {
  std::uint16_t current = 0;
  std::uint16_t previous = 0;
};

enum class HeaderMatch {
  Current,   // answers the request in progress
  Previous,  // a late answer to the request before it
  Bad,       // another transaction, a protocol other than 0, or no PDU / too long a PDU
};

// A header declaring no PDU bytes (nothing to match a request with) is bad as well.
HeaderMatch MatchHeader(const MbapHeader& header, TransactionIds ids, std::size_t pduLimit);

}  // namespace nx::modbus
