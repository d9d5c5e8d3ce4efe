/*
 * Turns received bytes into chunks, chunks into requests and answers into secured chunks, with
 * m_helloDone, m_channelOpen and m_closed as its state. Receive cuts m_in into chunks, and
 * ProcessChunk passes each to OnHello, OnOpen or OnSymmetric. OnSymmetric gathers a message in
 * m_message until its final chunk, then OnWholeMessage dispatches it. Output is appended to m_out,
 * and OPN and MSG chunks share one send sequence there. A helper that returns false has already
 * closed the connection, so its caller must return at once.
 */
#include "plugins/uabridge/channel/ua_connection.h"

#include <algorithm>
#include <cstdio>

#include "plugins/uabridge/encoding/ua_structures.h"

namespace nx::ua {
namespace {

using tcp::ChunkType;
using tcp::MessageType;

// The bytes of a secure conversation chunk after the header: channel id, then either the
// asymmetric security header (OPN) or the token id (MSG, CLO), then the sequence header.
constexpr std::size_t kChannelIdSize = 4;
constexpr std::size_t kSequenceHeaderSize = tcp::kSequenceHeaderSize;

// The quotient rounds down, and the added one makes room for the remainder: 4194304 bytes in
// 65536-byte chunks give 65. The subtraction relies on a buffer of at least kMinBufferSize, which
// the constructor and OnHello ensure.
std::uint32_t ChunkLimitFor(std::uint32_t maxMessageSize, std::uint32_t bufferSize) {
  const std::uint32_t body = bufferSize - static_cast<std::uint32_t>(tcp::kSymmetricOverhead);
  return maxMessageSize / body + 1;
}

}  // namespace

// The clock is read once here: both time-outs start from the same moment, since m_lastInputMs
// copies m_acceptedMs, which is declared before it.
UaConnection::UaConnection(std::uint32_t channelId, const ConnectionLimits& limits, ServiceDispatcher& services,
                           UaClock& clock, const SecurityContext* security)
    : m_channelId(channelId),
      m_limits(limits),
      m_services(services),
      m_clock(clock),
      m_security(security),
      m_acceptedMs(clock.SteadyMs()),
      m_lastInputMs(m_acceptedMs) {
  // Configured sizes below the protocol's smallest buffer are raised to it. With the same floor
  // checked on the client's sizes in OnHello, neither negotiated size can fall below it.
  m_limits.receiveBufferSize = std::max(m_limits.receiveBufferSize, tcp::kMinBufferSize);
  m_limits.sendBufferSize = std::max(m_limits.sendBufferSize, tcp::kMinBufferSize);
}

// Bytes may arrive split or joined anywhere, so they are collected in m_in and taken off one
// complete chunk at a time; an incomplete one stays for the next call. Chunks are handed on as
// views into m_in, which therefore must not change until the loop is over.
void UaConnection::Receive(std::span<const std::uint8_t> bytes) {
  if (m_closed) return;
  m_lastInputMs = m_clock.SteadyMs();
  m_in.insert(m_in.end(), bytes.begin(), bytes.end());
  std::size_t used = 0;
  while (!m_closed && m_in.size() - used >= tcp::kHeaderSize) {
    const std::span<const std::uint8_t> rest(m_in.data() + used, m_in.size() - used);
    tcp::Header header;
    const tcp::HeaderResult parsed = tcp::ParseHeader(rest, header);
    if (parsed != tcp::HeaderResult::Ok) {
      Fail(status::kBadTcpMessageTypeInvalid, "unknown message or chunk type");
      break;
    }
    // Before the Hello only a Hello, which fits the smallest buffer, may come.
    const std::uint32_t limit = m_helloDone ? m_ack.receiveBufferSize : tcp::kMinBufferSize;
    // The size is judged from the header alone, before waiting for the rest, so that a chunk too
    // large to be accepted is not collected first.
    if (header.size > limit) {
      Fail(status::kBadTcpMessageTooLarge, "chunk larger than the receive buffer");
      break;
    }
    // A size below the header would make the handlers cut past the end of the chunk, and a size of
    // 0 would leave `used` where it is and repeat the loop forever.
    if (header.size < tcp::kHeaderSize) {
      Fail(status::kBadTcpMessageTypeInvalid, "chunk size below its header");
      break;
    }
    if (rest.size() < header.size) break;  // the rest of the chunk is still on its way
    ProcessChunk(header, rest.first(header.size));
    used += header.size;
  }
  m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(std::min(used, m_in.size())));
  // Close leaves m_in alone because a handler may still hold a view into it; the unread bytes are
  // dropped here, once the handlers have returned.
  if (m_closed) m_in.clear();
}

// An open channel is held to its token lifetime alone, not to the idle time-out. Before that, the
// Hello time-out counts from acceptance, so bytes that trickle in do not extend it, while the idle
// time-out counts from the last input.
void UaConnection::Tick() {
  if (m_closed) return;
  const std::uint64_t now = m_clock.SteadyMs();
  if (m_channelOpen) {
    // The product is taken in 64 bits, as five times a long lifetime can exceed 32. A lifetime of
    // 10000 ms closes the channel once more than 12500 ms have passed, without an Error message.
    const std::uint64_t grace = static_cast<std::uint64_t>(m_tokenLifetimeMs) * 5 / 4;
    if (now - m_tokenCreatedMs > grace) Close(status::kBadSecureChannelClosed);
  } else if (!m_helloDone && now - m_acceptedMs > m_limits.helloTimeoutMs) {
    Fail(status::kBadTimeout, "no Hello in time");
  } else if (now - m_lastInputMs > m_limits.idleTimeoutMs) {
    Fail(status::kBadTimeout, "no secure channel opened in time");
  }
}

void UaConnection::ProcessChunk(const tcp::Header& header, std::span<const std::uint8_t> chunk) {
  // The first chunk must be a Hello, and a second Hello falls to the default case below and closes
  // the connection.
  if (!m_helloDone) {
    if (header.type != MessageType::Hello) return Fail(status::kBadTcpMessageTypeInvalid, "expected a Hello");
    return OnHello(header, chunk);
  }
  switch (header.type) {
    case MessageType::Open:
      return OnOpen(header, chunk);
    case MessageType::Message:
    case MessageType::Close:
      return OnSymmetric(header, chunk);
    default:
      return Fail(status::kBadTcpMessageTypeInvalid, "unexpected message type");
  }
}

void UaConnection::OnHello(const tcp::Header& header, std::span<const std::uint8_t> chunk) {
  if (header.chunk != ChunkType::Final) return Fail(status::kBadTcpMessageTypeInvalid, "Hello in chunks");
  DecodeLimits limits = m_limits.decode;
  // The general string limit gives way to the one for the endpoint URL, so that exceeding a limit
  // can be reported below as an invalid URL rather than as a decoding error.
  limits.maxStringLength = tcp::kMaxEndpointUrlLength;
  Decoder d(chunk.subspan(tcp::kHeaderSize), limits);
  tcp::Hello hello;
  if (!Read(d, hello)) {
    const bool urlTooLong = d.Status() == status::kBadEncodingLimitsExceeded;
    return Fail(urlTooLong ? status::kBadTcpEndpointUrlInvalid : status::kBadDecodingError, "malformed Hello");
  }
  // Refusing small client buffers here keeps both minima below at kMinBufferSize or more, which
  // the subtractions in ChunkLimitFor and SendMessage depend on.
  if (hello.receiveBufferSize < tcp::kMinBufferSize || hello.sendBufferSize < tcp::kMinBufferSize)
    return Fail(status::kBadTcpNotEnoughResources, "buffer sizes below 8192 bytes");
  m_helloDone = true;
  m_ack.protocolVersion = tcp::kProtocolVersion;
  // Our receive buffer is no larger than what the client sends, our send buffer no larger
  // than what it receives.
  m_ack.receiveBufferSize = std::min(m_limits.receiveBufferSize, hello.sendBufferSize);
  m_ack.sendBufferSize = std::min(m_limits.sendBufferSize, hello.receiveBufferSize);
  m_ack.maxMessageSize = m_limits.maxMessageSize;
  m_ack.maxChunkCount = m_limits.maxChunkCount != 0 ? m_limits.maxChunkCount
                                                    : ChunkLimitFor(m_limits.maxMessageSize, m_ack.receiveBufferSize);
  m_peerMaxMessageSize = hello.maxMessageSize;
  m_peerMaxChunkCount = hello.maxChunkCount;
  const std::size_t start = m_out.size();
  tcp::BeginChunk(m_out, MessageType::Acknowledge, ChunkType::Final);
  Encoder e(m_out);
  Write(e, m_ack);
  tcp::FinishChunk(m_out, start);
}

// The first number is taken as it comes, and each later one must follow the last. OPN, MSG and CLO
// chunks share the one count. Callers check the chunk's security first, so a chunk that fails it
// does not move the count.
bool UaConnection::CheckSequence(std::uint32_t sequenceNumber) {
  if (m_sequenceStarted && !tcp::IsNextSequenceNumber(m_lastSequence, sequenceNumber)) {
    Fail(status::kBadSequenceNumberInvalid, "sequence number out of order");
    return false;
  }
  m_sequenceStarted = true;
  m_lastSequence = sequenceNumber;
  return true;
}

bool UaConnection::Append(std::span<const std::uint8_t> body) {
  if (m_messageChunks + 1 > m_ack.maxChunkCount) {
    Fail(status::kBadTcpMessageTooLarge, "too many chunks");
    return false;
  }
  // m_message never exceeds the maximum, so the subtraction cannot wrap, whereas a sum could. With
  // a maximum of 4194304 and 4194000 bytes held, a body of 304 fits and one of 305 is refused.
  if (body.size() > m_limits.maxMessageSize - m_message.size()) {
    Fail(status::kBadTcpMessageTooLarge, "message larger than MaxMessageSize");
    return false;
  }
  m_message.insert(m_message.end(), body.begin(), body.end());
  ++m_messageChunks;
  return true;
}

// Policy and mode must match as a pair. Without a context only None with mode None passes, and off
// loopback mode None is refused even if the list holds it.
bool UaConnection::IsOffered(const std::string& uri, MessageSecurityMode mode) const {
  if (m_security == nullptr) return uri == kSecurityPolicyNoneUri && mode == MessageSecurityMode::None;
  // Never without security on an address other than loopback.
  if (!m_security->loopback && mode == MessageSecurityMode::None) return false;
  return std::find(m_security->offered.begin(), m_security->offered.end(), EndpointSecurity{uri, mode}) !=
         m_security->offered.end();
}

// None is accepted here even where it is not offered, but the channel is then marked as discovery
// only. For another policy the mode is not known yet, so one offered mode is enough; OnOpen checks
// the requested one.
bool UaConnection::ChoosePolicy(std::string_view uri) {
  const std::string text(uri);
  const bool none = uri == kSecurityPolicyNoneUri;
  const SecurityPolicyInfo* policy = none ? nullptr : FindPolicy(uri);
  m_info.discoveryOnly = none && !IsOffered(text, MessageSecurityMode::None);
  // The identity is required here because OpenSecuredOpen and SendOpenResponse dereference it
  // without a check whenever m_info.policy is set.
  const bool offered =
      none || (policy != nullptr && m_security != nullptr && m_security->identity != nullptr &&
               (IsOffered(text, MessageSecurityMode::Sign) || IsOffered(text, MessageSecurityMode::SignAndEncrypt)));
  if (!offered) {
    Fail(status::kBadSecurityPolicyRejected, "security policy not offered");
    return false;
  }
  m_policyChosen = true;
  m_info.policyUri = text;
  m_info.policy = policy;
  return true;
}

bool UaConnection::OpenSecuredOpen(std::span<const std::uint8_t> chunk, std::size_t securedAt,
                                   const tcp::AsymmetricSecurityHeader& security) {
  const ServerIdentity& identity = *m_security->identity;
  const UaByteString& sender = security.senderCertificate;
  std::optional<crypto::Certificate> certificate;
  if (sender) certificate = crypto::Certificate::FromDer(*sender);
  if (!certificate) {
    Fail(status::kBadCertificateInvalid, "no client certificate");
    return false;
  }
  // A renewal comes from the client that opened the channel.
  if (m_info.clientCertificate && certificate->Der() != m_info.clientCertificate->Der()) {
    Fail(status::kBadSecurityChecksFailed, "another client certificate");
    return false;
  }
  const UaByteString& thumbprint = security.receiverCertificateThumbprint;
  // The thumbprint names the certificate whose key the text was encrypted for. Comparing it first
  // gives a clear status instead of a failed decryption.
  if (!thumbprint || *thumbprint != identity.certificate.Thumbprint()) {
    Fail(status::kBadCertificateInvalid, "encrypted for another certificate");
    return false;
  }
  if (const UaStatus opened =
          OpenAsymmetric(*m_info.policy, identity.privateKey, certificate->PublicKey(), chunk, securedAt, m_plain);
      IsBad(opened)) {
    Fail(opened, "chunk failed the security check");
    return false;
  }
  // Checked once the client has shown it holds the certificate's key, so that only such
  // certificates are kept among the rejected ones.
  if (!m_info.clientCertificate) {
    // Without a trust list the certificate is refused. A renewal skips this step, as its
    // certificate was found equal to the accepted one above.
    if (const UaStatus trusted =
            m_security->trust != nullptr ? m_security->trust->Check(*certificate) : status::kBadSecurityChecksFailed;
        IsBad(trusted)) {
      Fail(trusted, "client certificate refused");
      return false;
    }
    m_info.clientCertificate = std::move(certificate);
  }
  return true;
}

// Serves both the first opening and renewals. The order matters: policy and channel are settled
// first, then the chunk is opened, and only then are its sequence number and request read. Token
// state changes after the last check that can refuse the request.
void UaConnection::OnOpen(const tcp::Header& header, std::span<const std::uint8_t> chunk) {
  if (header.chunk != ChunkType::Final) return Fail(status::kBadTcpMessageTypeInvalid, "OpenSecureChannel in chunks");
  Decoder d(chunk.subspan(tcp::kHeaderSize), m_limits.decode);
  std::uint32_t channelId = 0;
  tcp::AsymmetricSecurityHeader security;
  if (!d.UInt32(channelId) || !Read(d, security)) return Fail(status::kBadDecodingError, "malformed security header");
  const std::string_view uri = security.securityPolicyUri ? std::string_view(*security.securityPolicyUri) : "";
  if (!m_policyChosen) {
    if (!ChoosePolicy(uri)) return;
  } else if (uri != m_info.policyUri) {
    return Fail(status::kBadSecurityPolicyRejected, "security policy changed");
  }
  // On the first opening the channel id sent is ignored, since the client learns its id from the
  // response.
  if (m_channelOpen && channelId != m_channelId) return Fail(status::kBadTcpSecureChannelUnknown, "unknown channel");
  // The security header varies in length, so its end is found from what the decoder has left: a
  // 132-byte chunk with an 8-byte header and 60 bytes remaining is secured from offset 72.
  const std::size_t securedAt = tcp::kHeaderSize + (chunk.size() - tcp::kHeaderSize - d.Remaining());
  if (m_info.policy != nullptr) {
    if (!OpenSecuredOpen(chunk, securedAt, security)) return;
  } else {
    m_plain.assign(chunk.begin() + static_cast<std::ptrdiff_t>(securedAt), chunk.end());
  }
  Decoder body(m_plain, m_limits.decode);
  tcp::SequenceHeader sequence;
  if (!Read(body, sequence)) return Fail(status::kBadDecodingError, "malformed sequence header");
  if (!CheckSequence(sequence.sequenceNumber)) return;
  NodeId type;
  OpenSecureChannelRequest request;
  if (!Read(body, type) || type != NodeId::Numeric(0, ids::kOpenSecureChannelRequest))
    return Fail(status::kBadTcpMessageTypeInvalid, "not an OpenSecureChannel request");
  if (!Read(body, request)) return Fail(body.Status(), "malformed OpenSecureChannel request");
  const bool renew = request.requestType == SecurityTokenRequestType::Renew;
  // The two flags must agree: an issue is valid only while no channel is open, a renewal only
  // while one is.
  if (renew != m_channelOpen) return Fail(status::kBadTcpSecureChannelUnknown, "renewal of no channel, or issue twice");
  const bool modeOffered = m_info.discoveryOnly ? request.securityMode == MessageSecurityMode::None
                                                : IsOffered(m_info.policyUri, request.securityMode);
  // A renewal may not change the mode, because m_info.mode is set once and applies to chunks under
  // the old token as well as the new.
  if (!modeOffered || (renew && request.securityMode != m_info.mode))
    return Fail(status::kBadSecurityModeRejected, "security mode not offered");
  crypto::Bytes serverNonce;
  Token token;
  if (m_info.policy != nullptr) {
    const UaByteString& clientNonce = request.clientNonce;
    if (!clientNonce || clientNonce->size() != kNonceLength) return Fail(status::kBadNonceInvalid, "client nonce");
    serverNonce = crypto::Random(kNonceLength);
    // The argument order decides whose keys come out: the client's serve for receiving, the
    // server's for sending. Fresh nonces give each token its own keys; under policy None they stay
    // empty.
    token.receive = DeriveKeys(*m_info.policy, serverNonce, *clientNonce);
    token.send = DeriveKeys(*m_info.policy, *clientNonce, serverNonce);
  }

  const std::uint32_t requested =
      request.requestedLifetime != 0 ? request.requestedLifetime : m_limits.maxTokenLifetimeMs;
  // With the default limits a request for 5000 ms gives 10000, one for 7200000 gives 3600000, and
  // 0 gives the maximum. std::clamp needs the minimum not to exceed the maximum.
  m_tokenLifetimeMs = std::clamp(requested, m_limits.minTokenLifetimeMs, m_limits.maxTokenLifetimeMs);
  // Read before m_token is moved away. The first token gets id 1, which leaves 0 to mean that
  // there is no token.
  token.id = m_token.id + 1;
  m_previousToken = m_channelOpen ? std::move(m_token) : Token{};
  m_token = std::move(token);
  m_tokenCreatedMs = m_clock.SteadyMs();
  // Mode, loopback and anonymous are fixed at the first opening, and the services hear of the
  // channel once, not again at renewals.
  if (!m_channelOpen) {
    m_info.mode = request.securityMode;
    m_info.loopback = m_security == nullptr || m_security->loopback;
    // Anonymous sessions need a loopback endpoint: off loopback the context's own setting has no
    // effect.
    m_info.anonymous = m_security == nullptr || (m_security->loopback && m_security->anonymous);
    m_channelOpen = true;
    m_services.ChannelOpened(m_channelId, m_info);
  }

  OpenSecureChannelResponse response;
  response.responseHeader.timestamp = m_clock.Now();
  response.responseHeader.requestHandle = request.requestHeader.requestHandle;
  response.serverProtocolVersion = tcp::kProtocolVersion;
  response.securityToken = {m_channelId, m_token.id, m_clock.Now(), m_tokenLifetimeMs};
  response.serverNonce = std::move(serverNonce);
  std::vector<std::uint8_t> out;
  Encoder e(out);
  Write(e, NodeId::Numeric(0, ids::kOpenSecureChannelResponse));
  Write(e, response);
  SendOpenResponse(sequence.requestId, out);
}

void UaConnection::OnSymmetric(const tcp::Header& header, std::span<const std::uint8_t> chunk) {
  Decoder d(chunk.subspan(tcp::kHeaderSize), m_limits.decode);
  std::uint32_t channelId = 0;
  std::uint32_t tokenId = 0;
  if (!d.UInt32(channelId) || !d.UInt32(tokenId)) return Fail(status::kBadDecodingError, "truncated chunk");
  if (!m_channelOpen || channelId != m_channelId)
    return Fail(status::kBadTcpSecureChannelUnknown, "no such secure channel");
  const Token* token = nullptr;
  if (tokenId == m_token.id) {
    token = &m_token;
  } else if (tokenId != 0 && tokenId == m_previousToken.id) {
    token = &m_previousToken;
  } else {
    return Fail(status::kBadSecureChannelTokenUnknown, "unknown security token");
  }
  const std::size_t securedAt = tcp::kHeaderSize + kChannelIdSize + 4;
  // Nothing after the token id is read until this succeeds. The token's own receive keys are used,
  // so chunks sent under the old token still open after a renewal.
  if (const UaStatus opened = OpenSymmetric(m_info.mode, token->receive, chunk, securedAt, m_plain); IsBad(opened))
    return Fail(opened, "chunk failed the security check");
  // The client has moved to the new token: the old one is gone.
  if (token == &m_token) m_previousToken = Token{};
  const std::span<const std::uint8_t> plain(m_plain);
  Decoder body(plain, m_limits.decode);
  tcp::SequenceHeader sequence;
  if (!Read(body, sequence)) return Fail(status::kBadDecodingError, "truncated chunk");
  if (!CheckSequence(sequence.sequenceNumber)) return;
  if (m_messageOpen && sequence.requestId != m_messageRequestId)
    return Fail(status::kBadTcpMessageTypeInvalid, "chunks of two messages interleaved");
  // An abort drops what was gathered and leaves the channel open. Its sequence number has already
  // been counted, so the next chunk continues from it.
  if (header.chunk == ChunkType::Abort) {
    m_message.clear();
    m_messageChunks = 0;
    m_messageOpen = false;
    return;
  }
  if (!Append(plain.subspan(kSequenceHeaderSize))) return;
  m_messageOpen = true;
  m_messageRequestId = sequence.requestId;
  if (header.chunk == ChunkType::Intermediate) return;
  // The decoder for the request reads straight from m_message, so the buffer is cleared only after
  // this returns.
  OnWholeMessage(header.type, sequence.requestId);
  m_message.clear();
  m_messageChunks = 0;
  m_messageOpen = false;
}

void UaConnection::OnWholeMessage(tcp::MessageType type, std::uint32_t requestId) {
  Decoder body(m_message, m_limits.decode);
  NodeId requestType;
  if (type == MessageType::Close) {
    // The client is done with the channel: no response, the connection closes.
    return Close(status::kGood);
  }
  std::vector<std::uint8_t> out;
  Encoder e(out);
  if (!Read(body, requestType)) return Fail(body.Status(), "malformed request type");
  // The response goes to a local buffer, so whatever was written before a bad status never reaches
  // m_out. A bad status closes the connection, while an asynchronous one sends nothing now.
  const UaStatus decoded = m_services.Dispatch(m_channelId, requestId, requestType, body, e);
  if (IsBad(decoded)) return Fail(decoded, "malformed request, or one beyond the limits");
  if (decoded == status::kGoodCompletesAsynchronously) return;
  SendMessage(requestId, out);
}

void UaConnection::SendResponse(std::uint32_t requestId, const std::vector<std::uint8_t>& body) {
  // A late answer may find the connection closed, and is then dropped without notice.
  if (m_closed || !m_channelOpen) return;
  SendMessage(requestId, body);
}

void UaConnection::SendOpenResponse(std::uint32_t requestId, const std::vector<std::uint8_t>& body) {
  const std::size_t start = m_out.size();
  tcp::BeginChunk(m_out, MessageType::Open, ChunkType::Final);
  Encoder e(m_out);
  e.UInt32(m_channelId);
  tcp::AsymmetricSecurityHeader security{m_info.policyUri, UaByteString(), UaByteString()};
  if (m_info.policy != nullptr) {
    security.senderCertificate = m_security->identity->certificate.Der();
    security.receiverCertificateThumbprint = m_info.clientCertificate->Thumbprint();
  }
  Write(e, security);
  // What comes before this point, the channel id and security header, stays readable so that the
  // client can tell how to open the rest.
  const std::size_t plainStart = m_out.size();
  Write(e, tcp::SequenceHeader{++m_sendSequence, requestId});
  m_out.insert(m_out.end(), body.begin(), body.end());
  tcp::FinishChunk(m_out, start);
  if (m_info.policy != nullptr && !SealAsymmetric(*m_info.policy, m_security->identity->privateKey,
                                                  m_info.clientCertificate->PublicKey(), m_out, start, plainStart)) {
    // The chunk still stands in m_out as plain text with the server nonce in it. It is cut off
    // before the Error is written, so that it is not sent.
    m_out.resize(start);
    Fail(status::kBadSecurityChecksFailed, "the response could not be secured");
  }
}

// All limits are checked before the first chunk is written, so a response that is too large leaves
// no partial message in m_out. The switch to a fault recurses once at most, because isFault then
// ends it.
void UaConnection::SendMessage(std::uint32_t requestId, const std::vector<std::uint8_t>& body, bool isFault) {
  const std::size_t perChunk = m_ack.sendBufferSize - tcp::kSymmetricOverhead - SymmetricOverhead(m_info.mode);
  // Until the client uses a renewed token, what goes is secured with the one before.
  const Token& token = m_previousToken.id != 0 ? m_previousToken : m_token;
  // Rounds up, with one chunk for an empty body. If perChunk were 65000, a body of 130001 bytes
  // would take 3 chunks of 65000, 65000 and 1.
  const std::size_t chunks = body.empty() ? 1 : (body.size() + perChunk - 1) / perChunk;
  const bool tooLarge = (m_peerMaxMessageSize != 0 && body.size() > m_peerMaxMessageSize) ||
                        (m_peerMaxChunkCount != 0 && chunks > m_peerMaxChunkCount);
  if (tooLarge && isFault) {
    // Not even the fault fits what the client accepts: the message is abandoned with an Error.
    return Fail(status::kBadResponseTooLarge, "response larger than the client accepts");
  }
  if (tooLarge) {
    std::vector<std::uint8_t> fault;
    Encoder e(fault);
    ServiceFault answer;
    answer.responseHeader.timestamp = m_clock.Now();
    answer.responseHeader.serviceResult = status::kBadResponseTooLarge;
    Write(e, NodeId::Numeric(0, ids::kServiceFault));
    Write(e, answer);
    return SendMessage(requestId, fault, true);
  }
  for (std::size_t index = 0; index < chunks; ++index) {
    const std::size_t from = index * perChunk;
    const std::size_t count = std::min(perChunk, body.size() - std::min(from, body.size()));
    const std::size_t start = m_out.size();
    tcp::BeginChunk(m_out, MessageType::Message, index + 1 == chunks ? ChunkType::Final : ChunkType::Intermediate);
    Encoder e(m_out);
    e.UInt32(m_channelId);
    e.UInt32(token.id);
    const std::size_t plainStart = m_out.size();
    // Each chunk takes its own sequence number, while the request id stays the same for the whole
    // message so that the client can join them.
    Write(e, tcp::SequenceHeader{++m_sendSequence, requestId});
    m_out.insert(m_out.end(), body.begin() + static_cast<std::ptrdiff_t>(from),
                 body.begin() + static_cast<std::ptrdiff_t>(from + count));
    tcp::FinishChunk(m_out, start);
    SealSymmetric(m_info.mode, token.send, m_out, start, plainStart);
  }
}

// The first failure wins: once closed, no second Error is written and the close reason stays.
void UaConnection::Fail(UaStatus code, const char* reason) {
  if (m_closed) return;
  const std::size_t start = m_out.size();
  tcp::BeginChunk(m_out, MessageType::Error, ChunkType::Final);
  Encoder e(m_out);
  // The reason names the code too, for clients that show the text alone.
  char text[160];
  // A Hello time-out reads "no Hello in time (0x800A0000)". A longer reason would be cut to fit
  // the buffer.
  std::snprintf(text, sizeof text, "%s (0x%08X)", reason, static_cast<unsigned>(code));
  Write(e, tcp::ErrorMessage{code, Str(text)});
  tcp::FinishChunk(m_out, start);
  Close(code);
}

// Writes nothing itself and leaves m_out untouched, so that output already queued, such as an
// Error, can still be sent.
void UaConnection::Close(UaStatus reason) {
  m_closed = true;
  m_closeReason = reason;
  m_message.clear();
}

}  // namespace nx::ua
