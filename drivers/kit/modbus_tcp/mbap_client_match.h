// The bounds of the MBAP responses a client socket takes: the buffer of one request or
// response, and the header check made before a response's transaction identifier is matched
// to the request in progress.
//
// Pure code over a header, so that the socket's matcher and the fuzz target run the same
// checks.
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

// Whether a response header can answer a request at all: protocol 0 and a PDU of at least
// one byte, shorter than `pduLimit`. Which request it answers its transaction identifier
// tells (mbap_link.h).
bool HeaderInBounds(const MbapHeader& header, std::size_t pduLimit);

}  // namespace nx::modbus
