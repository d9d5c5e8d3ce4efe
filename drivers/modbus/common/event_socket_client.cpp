/*
 * Adapts the MBAP client to requests named by kind, forwarding thread control and trimming each
 * PDU before it is framed.
 */
#include "drivers/modbus/common/event_socket_client.h"

namespace nx::modbus {

CEventSocketClient::CEventSocketClient(MbapClientOwner& owner, std::uint32_t connectTimeoutSeconds)
    : m_client(owner, {.connectTimeoutS = connectTimeoutSeconds}),
      m_transport{.connectTimeoutS = connectTimeoutSeconds} {}

CEventSocketClient::CEventSocketClient(MbapClientOwner& owner, std::uint32_t connectTimeoutSeconds,
                                       kit::EventLoop& loop)
    : m_client(owner, {.connectTimeoutS = connectTimeoutSeconds}, loop),
      m_transport{.connectTimeoutS = connectTimeoutSeconds} {}

void CEventSocketClient::SetConnectTimeout(std::uint32_t seconds) {
  m_transport.connectTimeoutS = seconds;
  // Only the time-out differs from the transport already set, so an open connection stays up and
  // the new value counts at the next connect.
  m_client.SetTarget(m_transport);
}

bool CEventSocketClient::StartThread() { return m_client.StartThread(); }

bool CEventSocketClient::StopThread() {
  m_client.Stop();
  return true;
}

bool CEventSocketClient::PostRequest(std::span<const std::uint8_t> pdu, std::uint8_t unit, std::uint32_t peerAddress,
                                     std::uint32_t replyTimeoutMs, std::uint16_t peerPort, RequestKind kind) {
  const std::size_t length = RequestPduLength(kind, pdu);
  // Zero means the PDU is too short for its kind; otherwise bytes beyond that length are cut off.
  // A connect that fails later shows up as an empty OnResponse, not here.
  if (length == 0) return false;
  return m_client.BuildRequest(
      pdu.first(length), {.address = peerAddress, .port = peerPort, .unit = unit, .replyTimeoutMs = replyTimeoutMs});
}

}  // namespace nx::modbus
