// One UA TCP connection and the secure channel on it, as a machine over bytes: the event loop
// feeds it what the socket received and sends what it puts in Output(); it opens no socket
// and reads only the clock it is given, so tests and the fuzz target drive it directly.
//
// It takes the Hello and answers with the negotiated sizes, reassembles the chunks of each
// message under the negotiated buffer size, MaxMessageSize and chunk count, opens and renews
// the secure channel, checks channel, token, signature and sequence number of every chunk,
// and hands each whole request to the service dispatcher. Without a security context only
// policy None is served; with one, the pairs of policy and mode it offers, the client's
// certificate checked against the trust list. A violation sends an Error message
// with the UA status and closes: after that the connection takes no more input, and the event
// loop closes the socket once Output() is sent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plugins/uabridge/channel/security_policy.h"
#include "plugins/uabridge/channel/ua_clock.h"
#include "plugins/uabridge/encoding/ua_binary.h"
#include "plugins/uabridge/security/certificate_store.h"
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
  // How long a new connection may take to send its Hello, and how long a connection without
  // an open secure channel may go without sending anything, before it is closed.
  std::uint32_t helloTimeoutMs = 5000;
  std::uint32_t idleTimeoutMs = 10000;
  DecodeLimits decode;
};

// What the endpoint a connection came in on offers: the server's certificate and key, the
// trust list, the pairs of policy and mode, whether it listens on loopback only and whether
// it allows anonymous sessions.
struct SecurityContext {
  const ServerIdentity* identity = nullptr;
  TrustList* trust = nullptr;
  std::vector<EndpointSecurity> offered;
  bool loopback = true;
  bool anonymous = true;
};

// The security of an open channel as the services see it.
struct ChannelInfo {
  std::string policyUri{kSecurityPolicyNoneUri};
  const SecurityPolicyInfo* policy = nullptr;  // null: None
  MessageSecurityMode mode = MessageSecurityMode::None;
  std::optional<crypto::Certificate> clientCertificate;
  std::string peer;  // the client's address, for the log
  bool loopback = true;
  bool anonymous = true;
  // A channel without security to an endpoint that does not offer None: discovery alone
  // (GetEndpoints and FindServers), so that a client learns the endpoints and the certificate.
  bool discoveryOnly = false;
};

// The services behind the secure channel.
class ServiceDispatcher {
 public:
  virtual ~ServiceDispatcher() = default;
  // A channel was opened (its first token issued).
  virtual void ChannelOpened(std::uint32_t /*channelId*/, const ChannelInfo& /*info*/) {}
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
  // `security` (kept by the caller, outliving the connection) offers policies with security;
  // null offers None alone.
  UaConnection(std::uint32_t channelId, const ConnectionLimits& limits, ServiceDispatcher& services, UaClock& clock,
               const SecurityContext* security = nullptr);
  // The client's address, as the log names it.
  void SetPeer(std::string peer) { m_info.peer = std::move(peer); }

  void Receive(std::span<const std::uint8_t> bytes);
  // Closes a channel whose token has passed its lifetime (with a quarter's grace) unrenewed,
  // and a connection without a channel past its Hello or idle time-out.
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
  // Chooses the policy of the first OpenSecureChannel; false (closed) when it is not offered.
  bool ChoosePolicy(std::string_view uri);
  // Checks the certificates and security of an OpenSecureChannel chunk and gives its plain
  // text in m_plain; false (closed) when it fails.
  bool OpenSecuredOpen(std::span<const std::uint8_t> chunk, std::size_t securedAt,
                       const tcp::AsymmetricSecurityHeader& security);
  bool IsOffered(const std::string& uri, MessageSecurityMode mode) const;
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
  const SecurityContext* m_security;
  bool m_policyChosen = false;
  ChannelInfo m_info;
  // The keys of a token: the client's to check what comes, the server's to secure what goes.
  struct Token {
    std::uint32_t id = 0;
    SymmetricKeys receive;
    SymmetricKeys send;
  };
  Token m_token;
  // The token before the last renewal, until the client uses the new one.
  Token m_previousToken;
  std::vector<std::uint8_t> m_plain;

  std::vector<std::uint8_t> m_in;
  std::vector<std::uint8_t> m_out;
  const std::uint64_t m_acceptedMs;
  std::uint64_t m_lastInputMs;
  bool m_helloDone = false;
  bool m_closed = false;
  UaStatus m_closeReason = status::kGood;
  tcp::Acknowledge m_ack;
  // What the client accepts from us (0: no limit).
  std::uint32_t m_peerMaxMessageSize = 0;
  std::uint32_t m_peerMaxChunkCount = 0;

  bool m_channelOpen = false;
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
