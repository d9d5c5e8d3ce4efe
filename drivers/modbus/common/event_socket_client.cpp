#include "drivers/modbus/common/event_socket_client.h"

namespace nx::modbus {

CEventSocketClient::CEventSocketClient(MbapClientOwner& owner, std::uint32_t connectTimeoutSeconds)
    : client_(owner, {.connectTimeoutS = connectTimeoutSeconds}),
      transport_{.connectTimeoutS = connectTimeoutSeconds} {}

void CEventSocketClient::SetConnectTimeout(std::uint32_t seconds) {
  transport_.connectTimeoutS = seconds;
  client_.SetTarget(transport_);
}

bool CEventSocketClient::StartThread() { return client_.StartThread(); }

bool CEventSocketClient::StopThread() {
  client_.Stop();
  return true;
}

bool CEventSocketClient::PostRequest(std::span<const std::uint8_t> pdu, std::uint8_t unit, std::uint32_t peerAddress,
                                     std::uint32_t replyTimeoutMs, std::uint16_t peerPort, RequestKind kind) {
  const std::size_t length = RequestPduLength(kind, pdu);
  if (length == 0) return false;
  return client_.BuildRequest(
      pdu.first(length), {.address = peerAddress, .port = peerPort, .unit = unit, .replyTimeoutMs = replyTimeoutMs});
}

}  // namespace nx::modbus
