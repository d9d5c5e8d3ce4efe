#include "plugins/uabridge/channel/ua_connection.h"

#include <algorithm>

#include "plugins/uabridge/encoding/ua_structures.h"

namespace nx::ua {
namespace {

using tcp::ChunkType;
using tcp::MessageType;

// The bytes of a secure conversation chunk after the header: channel id, then either the
// asymmetric security header (OPN) or the token id (MSG, CLO), then the sequence header.
constexpr std::size_t kChannelIdSize = 4;
constexpr std::size_t kSequenceHeaderSize = 8;

std::uint32_t ChunkLimitFor(std::uint32_t maxMessageSize, std::uint32_t bufferSize) {
  const std::uint32_t body = bufferSize - static_cast<std::uint32_t>(tcp::kSymmetricOverhead);
  return maxMessageSize / body + 1;
}

}  // namespace

UaConnection::UaConnection(std::uint32_t channelId, const ConnectionLimits& limits, ServiceDispatcher& services,
                           UaClock& clock)
    : m_channelId(channelId), m_limits(limits), m_services(services), m_clock(clock) {
  m_limits.receiveBufferSize = std::max(m_limits.receiveBufferSize, tcp::kMinBufferSize);
  m_limits.sendBufferSize = std::max(m_limits.sendBufferSize, tcp::kMinBufferSize);
}

void UaConnection::Receive(std::span<const std::uint8_t> bytes) {
  if (m_closed) return;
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
    if (header.size > limit) {
      Fail(status::kBadTcpMessageTooLarge, "chunk larger than the receive buffer");
      break;
    }
    if (header.size < tcp::kHeaderSize) {
      Fail(status::kBadTcpMessageTypeInvalid, "chunk size below its header");
      break;
    }
    if (rest.size() < header.size) break;  // the rest of the chunk is still on its way
    ProcessChunk(header, rest.first(header.size));
    used += header.size;
  }
  m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(std::min(used, m_in.size())));
  if (m_closed) m_in.clear();
}

void UaConnection::Tick() {
  if (m_closed || !m_channelOpen) return;
  const std::uint64_t grace = static_cast<std::uint64_t>(m_tokenLifetimeMs) * 5 / 4;
  if (m_clock.SteadyMs() - m_tokenCreatedMs > grace) Close(status::kBadSecureChannelClosed);
}

void UaConnection::ProcessChunk(const tcp::Header& header, std::span<const std::uint8_t> chunk) {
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
  limits.maxStringLength = tcp::kMaxEndpointUrlLength;
  Decoder d(chunk.subspan(tcp::kHeaderSize), limits);
  tcp::Hello hello;
  if (!Read(d, hello)) {
    const bool urlTooLong = d.Status() == status::kBadEncodingLimitsExceeded;
    return Fail(urlTooLong ? status::kBadTcpEndpointUrlInvalid : status::kBadDecodingError, "malformed Hello");
  }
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
  if (body.size() > m_limits.maxMessageSize - m_message.size()) {
    Fail(status::kBadTcpMessageTooLarge, "message larger than MaxMessageSize");
    return false;
  }
  m_message.insert(m_message.end(), body.begin(), body.end());
  ++m_messageChunks;
  return true;
}

void UaConnection::OnOpen(const tcp::Header& header, std::span<const std::uint8_t> chunk) {
  if (header.chunk != ChunkType::Final) return Fail(status::kBadTcpMessageTypeInvalid, "OpenSecureChannel in chunks");
  Decoder d(chunk.subspan(tcp::kHeaderSize), m_limits.decode);
  std::uint32_t channelId = 0;
  tcp::AsymmetricSecurityHeader security;
  if (!d.UInt32(channelId) || !Read(d, security)) return Fail(status::kBadDecodingError, "malformed security header");
  const std::string_view uri = security.securityPolicyUri ? std::string_view(*security.securityPolicyUri) : "";
  if (m_policy == nullptr) {
    m_policy = MakeSecurityPolicy(uri);
    if (m_policy == nullptr) return Fail(status::kBadSecurityPolicyRejected, "security policy not offered");
  } else if (uri != m_policy->Uri()) {
    return Fail(status::kBadSecurityPolicyRejected, "security policy changed");
  }
  if (m_channelOpen && channelId != m_channelId) return Fail(status::kBadTcpSecureChannelUnknown, "unknown channel");
  const std::size_t securedAt = tcp::kHeaderSize + (chunk.size() - tcp::kHeaderSize - d.Remaining());
  std::span<const std::uint8_t> plain;
  if (const UaStatus opened = m_policy->Open(chunk, chunk.subspan(securedAt), plain); IsBad(opened))
    return Fail(opened, "chunk failed the security check");
  Decoder body(plain, m_limits.decode);
  tcp::SequenceHeader sequence;
  if (!Read(body, sequence)) return Fail(status::kBadDecodingError, "malformed sequence header");
  if (!CheckSequence(sequence.sequenceNumber)) return;
  NodeId type;
  OpenSecureChannelRequest request;
  if (!Read(body, type) || type != NodeId::Numeric(0, ids::kOpenSecureChannelRequest))
    return Fail(status::kBadTcpMessageTypeInvalid, "not an OpenSecureChannel request");
  if (!Read(body, request)) return Fail(body.Status(), "malformed OpenSecureChannel request");
  const bool renew = request.requestType == SecurityTokenRequestType::Renew;
  if (renew != m_channelOpen) return Fail(status::kBadTcpSecureChannelUnknown, "renewal of no channel, or issue twice");
  if (request.securityMode != MessageSecurityMode::None)
    return Fail(status::kBadSecurityModeRejected, "security mode not offered");

  const std::uint32_t requested =
      request.requestedLifetime != 0 ? request.requestedLifetime : m_limits.maxTokenLifetimeMs;
  m_tokenLifetimeMs = std::clamp(requested, m_limits.minTokenLifetimeMs, m_limits.maxTokenLifetimeMs);
  m_previousTokenId = m_channelOpen ? m_tokenId : 0;
  ++m_tokenId;
  m_tokenCreatedMs = m_clock.SteadyMs();
  m_channelOpen = true;

  OpenSecureChannelResponse response;
  response.responseHeader.timestamp = m_clock.Now();
  response.responseHeader.requestHandle = request.requestHeader.requestHandle;
  response.serverProtocolVersion = tcp::kProtocolVersion;
  response.securityToken = {m_channelId, m_tokenId, m_clock.Now(), m_tokenLifetimeMs};
  response.serverNonce = std::vector<std::uint8_t>();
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
  if (tokenId == m_tokenId) {
    m_previousTokenId = 0;  // the client has moved to the new token
  } else if (tokenId == 0 || tokenId != m_previousTokenId) {
    return Fail(status::kBadSecureChannelTokenUnknown, "unknown security token");
  }
  const std::size_t securedAt = tcp::kHeaderSize + kChannelIdSize + 4;
  std::span<const std::uint8_t> plain;
  if (const UaStatus opened = m_policy->Open(chunk, chunk.subspan(securedAt), plain); IsBad(opened))
    return Fail(opened, "chunk failed the security check");
  Decoder body(plain, m_limits.decode);
  tcp::SequenceHeader sequence;
  if (!Read(body, sequence)) return Fail(status::kBadDecodingError, "truncated chunk");
  if (!CheckSequence(sequence.sequenceNumber)) return;
  if (m_messageOpen && sequence.requestId != m_messageRequestId)
    return Fail(status::kBadTcpMessageTypeInvalid, "chunks of two messages interleaved");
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
  const UaStatus decoded = m_services.Dispatch(m_channelId, requestId, requestType, body, e);
  if (IsBad(decoded)) return Fail(decoded, "malformed request, or one beyond the limits");
  if (decoded == status::kGoodCompletesAsynchronously) return;
  SendMessage(requestId, out);
}

void UaConnection::SendResponse(std::uint32_t requestId, const std::vector<std::uint8_t>& body) {
  if (m_closed || !m_channelOpen) return;
  SendMessage(requestId, body);
}

void UaConnection::SendOpenResponse(std::uint32_t requestId, const std::vector<std::uint8_t>& body) {
  const std::size_t start = m_out.size();
  tcp::BeginChunk(m_out, MessageType::Open, ChunkType::Final);
  Encoder e(m_out);
  e.UInt32(m_channelId);
  Write(e, tcp::AsymmetricSecurityHeader{UaString(std::string(m_policy->Uri())), UaByteString(), UaByteString()});
  const std::size_t plainStart = m_out.size();
  Write(e, tcp::SequenceHeader{++m_sendSequence, requestId});
  m_out.insert(m_out.end(), body.begin(), body.end());
  tcp::FinishChunk(m_out, start);
  m_policy->Seal(m_out, start, plainStart);
}

void UaConnection::SendMessage(std::uint32_t requestId, const std::vector<std::uint8_t>& body, bool isFault) {
  const std::size_t perChunk = m_ack.sendBufferSize - tcp::kSymmetricOverhead - m_policy->Overhead();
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
    e.UInt32(m_tokenId);
    const std::size_t plainStart = m_out.size();
    Write(e, tcp::SequenceHeader{++m_sendSequence, requestId});
    m_out.insert(m_out.end(), body.begin() + static_cast<std::ptrdiff_t>(from),
                 body.begin() + static_cast<std::ptrdiff_t>(from + count));
    tcp::FinishChunk(m_out, start);
    m_policy->Seal(m_out, start, plainStart);
  }
}

void UaConnection::Fail(UaStatus code, const char* reason) {
  if (m_closed) return;
  const std::size_t start = m_out.size();
  tcp::BeginChunk(m_out, MessageType::Error, ChunkType::Final);
  Encoder e(m_out);
  Write(e, tcp::ErrorMessage{code, Str(reason)});
  tcp::FinishChunk(m_out, start);
  Close(code);
}

void UaConnection::Close(UaStatus reason) {
  m_closed = true;
  m_closeReason = reason;
  m_message.clear();
}

}  // namespace nx::ua
