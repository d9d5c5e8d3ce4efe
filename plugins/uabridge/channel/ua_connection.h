// One UA TCP connection and the secure channel on it, as a machine over bytes: the event loop
// feeds it what the socket received and sends what it puts in Output(); it opens no socket
// and reads only the clock it is given, so tests and the fuzz target drive it directly.
//
// It takes the Hello and answers with the negotiated sizes, reassembles the chunks of each
// message under the negotiated buffer size, MaxMessageSize and chunk count, opens and renews
// the secure channel (policy None), checks channel, token and sequence numbers of every chunk,
// and hands each whole request to the service dispatcher. A violation sends an Error message
// with the UA status and closes: after that the connection takes no more input, and the event
// loop closes the socket once Output() is sent.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "plugins/uabridge/channel/security_policy.h"
#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/encoding/ua_binary.h"
#include "plugins/uabridge/transport/ua_tcp.h"

namespace nx::ua {

struct ConnectionLimits {
  std::uint32_t receiveBufferSize = 65536;
  std::uint32_t sendBufferSize = 65536;
  std::uint32_t maxMessageSize = 4194304;
  // Chunks of one request; 0: as many as MaxMessageSize needs in chunks of the buffer size.
  std::uint32_t maxChunkCount = 0;
  std::uint32_t minTokenLifetimeMs = 10000;
  std::uint32_t maxTokenLifetimeMs = 3600000;
  DecodeLimits decode;
};

// The services behind the secure channel.
class ServiceDispatcher {
 public:
  virtual ~ServiceDispatcher() = default;
  // One request `requestId` of the channel `channelId`: `requestType` is the NodeId of its
  // encoding and `body` holds the rest. Writes the response (its encoding's NodeId, then its
  // body) and returns Good; or writes nothing and returns Good_CompletesAsynchronously when
  // the answer comes later (UaConnection::SendResponse with the same request id). A request
  // that does not decode (malformed, or beyond a limit) is not answered: its decoding status
  // comes back, and the connection closes with it.
  virtual UaStatus Dispatch(std::uint32_t channelId, std::uint32_t requestId, const NodeId& requestType, Decoder& body,
                            Encoder& response) = 0;
};

class UaConnection {
 public:
  UaConnection(std::uint32_t channelId, const ConnectionLimits& limits, ServiceDispatcher& services, UaClock& clock);

  void Receive(std::span<const std::uint8_t> bytes);
  // Closes a channel whose token has passed its lifetime (with a quarter's grace) unrenewed.
  void Tick();
  // The answer to a request that the dispatcher completed later; nothing once closed.
  void SendResponse(std::uint32_t requestId, const std::vector<std::uint8_t>& body);

  std::vector<std::uint8_t>& Output() { return m_out; }
  bool IsClosed() const { return m_closed; }
  // Why it closed: Good for a CloseSecureChannel or the peer's own close.
  UaStatus CloseReason() const { return m_closeReason; }
  bool IsChannelOpen() const { return m_channelOpen; }
  std::uint32_t ChannelId() const { return m_channelId; }
  // The sizes of the Acknowledge sent (zero before the Hello).
  const tcp::Acknowledge& Negotiated() const { return m_ack; }

 private:
  void ProcessChunk(const tcp::Header& header, std::span<const std::uint8_t> chunk);
  void OnHello(const tcp::Header& header, std::span<const std::uint8_t> chunk);
  void OnOpen(const tcp::Header& header, std::span<const std::uint8_t> chunk);
  void OnSymmetric(const tcp::Header& header, std::span<const std::uint8_t> chunk);
  void OnWholeMessage(tcp::MessageType type, std::uint32_t requestId);
  bool CheckSequence(std::uint32_t sequenceNumber);
  // Appends a chunk to the message being reassembled, within the limits.
  bool Append(std::span<const std::uint8_t> body);
  void SendOpenResponse(std::uint32_t requestId, const std::vector<std::uint8_t>& body);
  // A response too large for the client is replaced by a ServiceFault; a fault that is too
  // large (`isFault`) ends the connection with an Error.
  void SendMessage(std::uint32_t requestId, const std::vector<std::uint8_t>& body, bool isFault = false);
  void Fail(UaStatus code, const char* reason);
  void Close(UaStatus reason);

  const std::uint32_t m_channelId;
  ConnectionLimits m_limits;
  ServiceDispatcher& m_services;
  UaClock& m_clock;
  std::unique_ptr<SecurityPolicy> m_policy;

  std::vector<std::uint8_t> m_in;
  std::vector<std::uint8_t> m_out;
  bool m_helloDone = false;
  bool m_closed = false;
  UaStatus m_closeReason = status::kGood;
  tcp::Acknowledge m_ack;
  // What the client accepts from us (0: no limit).
  std::uint32_t m_peerMaxMessageSize = 0;
  std::uint32_t m_peerMaxChunkCount = 0;

  bool m_channelOpen = false;
  std::uint32_t m_tokenId = 0;
  std::uint32_t m_previousTokenId = 0;
  std::uint64_t m_tokenCreatedMs = 0;
  std::uint32_t m_tokenLifetimeMs = 0;
  bool m_sequenceStarted = false;
  std::uint32_t m_lastSequence = 0;
  std::uint32_t m_sendSequence = 0;

  std::vector<std::uint8_t> m_message;
  std::uint32_t m_messageChunks = 0;
  std::uint32_t m_messageRequestId = 0;
  bool m_messageOpen = false;
};

}  // namespace nx::ua
