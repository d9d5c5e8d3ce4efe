// Matching MBAP responses to the request a client socket has in progress. A socket keeps one
// request outstanding; a response carries either its transaction identifier, the one of the
// request before it (a late answer, read and dropped), or anything else (a bad response).
//
// Pure code over a byte source, so that the socket client and the fuzz target run the same
// matching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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

// Where a TCP response's bytes come from: fills the whole span or fails.
class MbapByteSource {
 public:
  virtual bool ReceiveExactly(std::span<std::uint8_t> into) = 0;

 protected:
  ~MbapByteSource() = default;
};

enum class ReplyOutcome {
  Matched,     // the response PDU is in the buffer
  Incomplete,  // a matching header, but its PDU did not arrive whole (or no header came)
  Bad,         // a response that answers neither request
};

struct TcpReply {
  ReplyOutcome outcome = ReplyOutcome::Incomplete;
  std::size_t pduLength = 0;    // Matched: PDU bytes in the buffer
  std::size_t declaredPdu = 0;  // Bad: PDU bytes the bad header declared
};

// Reads headers from the source until one answers the request in progress: late answers to the
// previous request are read whole and dropped. The PDU goes to `pdu`.
TcpReply ReadTcpReply(MbapByteSource& source, TransactionIds ids, std::span<std::uint8_t, kMbapClientBufferSize> pdu);

enum class DatagramMatch {
  Matched,     // answers the request in progress, PDU as long as declared
  Incomplete,  // answers it, but the datagram holds more or fewer PDU bytes than declared
  Previous,    // a late answer to the previous request: skip it and read the next
  Bad,
};

struct UdpReply {
  DatagramMatch match = DatagramMatch::Bad;
  std::span<const std::uint8_t> pdu = {};  // Matched: inside the datagram
};

UdpReply MatchDatagram(std::span<const std::uint8_t> datagram, TransactionIds ids);

}  // namespace nx::modbus
