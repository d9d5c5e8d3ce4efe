// The Modbus TCP client socket of one device of a Modbus TCP channel object: a request PDU
// named by its kind goes out behind the MBAP header with the device's unit ID, on a
// connection kept open from one request to the next; the reply PDU, or the news that none
// came, goes back to the owner's OnResponse on the client's event loop (the channel's, when it
// is given one).
//
// The connection, the transaction IDs, the matching of replies and the closing after time-outs,
// errors and more than 16 bad replies in a row are the MBAP client's.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/modbus/common/mbap_client.h"
#include "drivers/protocols/modbus/request_kind.h"

namespace nx::modbus {

class CEventSocketClient {
 public:
  CEventSocketClient(MbapClientOwner& owner, std::uint32_t connectTimeoutSeconds);
  // On the channel's event loop.
  CEventSocketClient(MbapClientOwner& owner, std::uint32_t connectTimeoutSeconds, kit::EventLoop& loop);
  CEventSocketClient(const CEventSocketClient&) = delete;
  CEventSocketClient& operator=(const CEventSocketClient&) = delete;

  // Replaces the connect time-out; the owner sets it before each request.
  void SetConnectTimeout(std::uint32_t seconds);
  bool StartThread();
  // Interrupts the client's waits without waiting for its thread.
  void RequestStop() { m_client.RequestStop(); }
  // Ends the thread and leaves the socket as it is.
  void Join() { m_client.Join(); }
  // Closes the socket and ends the thread; the request in progress gets no reply.
  bool StopThread();

  // Frames the request of `kind` from `pdu` for the device at `peerAddress` (IPv4, host byte
  // order) and `peerPort`, and sends it at once on an open connection to that device or has
  // the thread connect first. False when the PDU is shorter than its kind says or a direct
  // send failed.
  bool PostRequest(std::span<const std::uint8_t> pdu, std::uint8_t unit, std::uint32_t peerAddress,
                   std::uint32_t replyTimeoutMs, std::uint16_t peerPort, RequestKind kind);

  const MbapClient& Client() const { return m_client; }

 private:
  MbapClient m_client;
  MbapTransport m_transport;
};

}  // namespace nx::modbus
