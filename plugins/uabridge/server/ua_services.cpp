#include "plugins/uabridge/server/ua_services.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "plugins/uabridge/server/server_object.h"

namespace nx::ua {
namespace {

constexpr const char* kAnonymousPolicyId = "anonymous";
constexpr std::size_t kNonceSize = 32;
// The limit of a session time-out where the settings set none.
constexpr double kLongestTimeoutMs = 4294967295.0;

template <typename T>
void Respond(Encoder& response, std::uint32_t encodingId, const T& message) {
  Write(response, NodeId::Numeric(0, encodingId));
  Write(response, message);
}

}  // namespace

UaServices::UaServices(const ServerConfig& config, UaClock& clock, SessionHooks hooks, Random random)
    : m_config(config),
      m_clock(clock),
      m_hooks(std::move(hooks)),
      m_random(std::move(random)),
      m_startTime(clock.Now()) {
  if (!m_random) {
    m_random = [device = std::make_shared<std::random_device>()] { return (*device)(); };
  }
}

UaByteString UaServices::RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(m_random());
  return bytes;
}

UaServices::~UaServices() { CloseAllSessions(); }

UaStatus UaServices::Dispatch(std::uint32_t channelId, const NodeId& requestType, Decoder& body, Encoder& response) {
  if (requestType.ns != 0 || requestType.kind != NodeId::Kind::Numeric) {
    return Fault(response, RequestHeader{}, status::kBadServiceUnsupported);
  }
  switch (requestType.numeric) {
    case ids::kGetEndpointsRequest:
      return GetEndpoints(body, response);
    case ids::kFindServersRequest:
      return FindServers(body, response);
    case ids::kCreateSessionRequest:
      return CreateSession(channelId, body, response);
    case ids::kActivateSessionRequest:
      return ActivateSession(channelId, body, response);
    case ids::kCloseSessionRequest:
      return CloseSession(channelId, body, response);
    case ids::kReadRequest:
      return ReadService(channelId, body, response);
    default: {
      RequestHeader header;
      if (!Read(body, header)) return body.Status();
      return Fault(response, header, status::kBadServiceUnsupported);
    }
  }
}

ResponseHeader UaServices::Header(const RequestHeader& request, UaStatus result) const {
  ResponseHeader header;
  header.timestamp = m_clock.Now();
  header.requestHandle = request.requestHandle;
  header.serviceResult = result;
  return header;
}

UaStatus UaServices::Fault(Encoder& response, const RequestHeader& request, UaStatus result) const {
  Respond(response, ids::kServiceFault, ServiceFault{Header(request, result)});
  return status::kGood;
}

ApplicationDescription UaServices::Description() const {
  ApplicationDescription description;
  description.applicationUri = m_config.applicationUri;
  description.productUri = m_config.productUri;
  description.applicationName = LocalizedText{Str(""), UaString(m_config.applicationName)};
  description.applicationType = ApplicationType::Server;
  for (const EndpointConfig& endpoint : m_config.endpoints) description.discoveryUrls.emplace_back(endpoint.url);
  return description;
}

std::vector<EndpointDescription> UaServices::Endpoints() const {
  std::vector<EndpointDescription> endpoints;
  const ApplicationDescription server = Description();
  for (const EndpointConfig& endpoint : m_config.endpoints) {
    for (const EndpointSecurity& security : endpoint.security) {
      EndpointDescription description;
      description.endpointUrl = endpoint.url;
      description.server = server;
      description.securityMode = security.mode;
      description.securityPolicyUri = security.policyUri;
      description.userIdentityTokens.push_back(
          UserTokenPolicy{Str(kAnonymousPolicyId), UserTokenType::Anonymous, {}, {}, {}});
      description.transportProfileUri = Str(kTransportProfileUri);
      description.securityLevel = 0;
      endpoints.push_back(std::move(description));
    }
  }
  return endpoints;
}

UaStatus UaServices::GetEndpoints(Decoder& body, Encoder& response) {
  GetEndpointsRequest request;
  if (!Read(body, request)) return body.Status();
  GetEndpointsResponse answer{Header(request.requestHeader), {}};
  const bool tcpWanted =
      request.profileUris.empty() || std::any_of(request.profileUris.begin(), request.profileUris.end(),
                                                 [](const UaString& uri) { return uri == Str(kTransportProfileUri); });
  if (tcpWanted) answer.endpoints = Endpoints();
  Respond(response, ids::kGetEndpointsResponse, answer);
  return status::kGood;
}

UaStatus UaServices::FindServers(Decoder& body, Encoder& response) {
  FindServersRequest request;
  if (!Read(body, request)) return body.Status();
  FindServersResponse answer{Header(request.requestHeader), {}};
  const bool wanted = request.serverUris.empty() ||
                      std::any_of(request.serverUris.begin(), request.serverUris.end(),
                                  [this](const UaString& uri) { return uri == UaString(m_config.applicationUri); });
  if (wanted) answer.servers.push_back(Description());
  Respond(response, ids::kFindServersResponse, answer);
  return status::kGood;
}

NodeId UaServices::RandomNodeId() {
  NodeId id;
  id.ns = 1;
  id.kind = NodeId::Kind::Guid;
  id.guid.data1 = m_random();
  id.guid.data2 = static_cast<std::uint16_t>(m_random());
  id.guid.data3 = static_cast<std::uint16_t>(m_random());
  for (std::uint8_t& byte : id.guid.data4) byte = static_cast<std::uint8_t>(m_random());
  return id;
}

UaStatus UaServices::CreateSession(std::uint32_t channelId, Decoder& body, Encoder& response) {
  CreateSessionRequest request;
  if (!Read(body, request)) return body.Status();
  if (m_config.maxSessionCount != 0 && m_sessions.size() >= m_config.maxSessionCount)
    return Fault(response, request.requestHeader, status::kBadTooManySessions);
  const double longest = m_config.maxSessionTimeoutMs != 0 ? m_config.maxSessionTimeoutMs : kLongestTimeoutMs;
  const double shortest = std::min<double>(m_config.minSessionTimeoutMs, longest);
  double timeout = request.requestedSessionTimeout;
  if (!std::isfinite(timeout)) timeout = longest;
  timeout = std::clamp(timeout, shortest, longest);

  Session session{RandomNodeId(), RandomNodeId(), channelId, timeout, m_clock.SteadyMs(), false};
  m_sessions.push_back(session);
  if (m_hooks.added) m_hooks.added();

  CreateSessionResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  answer.sessionId = session.sessionId;
  answer.authenticationToken = session.token;
  answer.revisedSessionTimeout = timeout;
  answer.serverNonce = RandomBytes(kNonceSize);
  answer.serverEndpoints = Endpoints();
  answer.maxRequestMessageSize = m_config.connection.maxMessageSize;
  Respond(response, ids::kCreateSessionResponse, answer);
  return status::kGood;
}

UaServices::Session* UaServices::Find(const RequestHeader& request, std::uint32_t channelId, bool mustBeActive,
                                      UaStatus& error) {
  auto found = std::find_if(m_sessions.begin(), m_sessions.end(),
                            [&](const Session& s) { return s.token == request.authenticationToken; });
  if (found == m_sessions.end()) {
    error = status::kBadSessionIdInvalid;
    return nullptr;
  }
  if (mustBeActive && !found->activated) {
    error = status::kBadSessionNotActivated;
    return nullptr;
  }
  if (mustBeActive && found->channelId != channelId) {
    error = status::kBadSecureChannelIdInvalid;
    return nullptr;
  }
  found->lastUsedMs = m_clock.SteadyMs();
  return &*found;
}

UaStatus UaServices::ActivateSession(std::uint32_t channelId, Decoder& body, Encoder& response) {
  ActivateSessionRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, false, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  // Only the anonymous identity is offered: no token at all, or an anonymous one naming the
  // offered policy.
  const ExtensionObject& identity = request.userIdentityToken;
  if (!identity.typeId.IsNull() || identity.body != ExtensionObject::Body::None) {
    if (identity.typeId != NodeId::Numeric(0, ids::kAnonymousIdentityToken) ||
        identity.body != ExtensionObject::Body::Binary)
      return Fault(response, request.requestHeader, status::kBadIdentityTokenInvalid);
    Decoder token(identity.bytes, DecodeLimits{});
    AnonymousIdentityToken anonymous;
    if (!Read(token, anonymous) || (anonymous.policyId && *anonymous.policyId != kAnonymousPolicyId))
      return Fault(response, request.requestHeader, status::kBadIdentityTokenInvalid);
  }
  session->activated = true;
  session->channelId = channelId;
  ActivateSessionResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  answer.serverNonce = RandomBytes(kNonceSize);
  Respond(response, ids::kActivateSessionResponse, answer);
  return status::kGood;
}

UaStatus UaServices::CloseSession(std::uint32_t channelId, Decoder& body, Encoder& response) {
  CloseSessionRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, false, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (session->activated && session->channelId != channelId)
    return Fault(response, request.requestHeader, status::kBadSecureChannelIdInvalid);
  Remove(static_cast<std::size_t>(session - m_sessions.data()));
  Respond(response, ids::kCloseSessionResponse, CloseSessionResponse{Header(request.requestHeader)});
  return status::kGood;
}

UaStatus UaServices::ReadService(std::uint32_t channelId, Decoder& body, Encoder& response) {
  ReadRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  if (Find(request.requestHeader, channelId, true, error) == nullptr)
    return Fault(response, request.requestHeader, error);
  if (request.nodesToRead.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.maxAge < 0 || std::isnan(request.maxAge))
    return Fault(response, request.requestHeader, status::kBadMaxAgeInvalid);
  const auto timestamps = request.timestampsToReturn;
  if (timestamps < TimestampsToReturn::Source || timestamps > TimestampsToReturn::Neither)
    return Fault(response, request.requestHeader, status::kBadTimestampsToReturnInvalid);
  const ServerObject server{m_config, m_startTime, m_clock.Now()};
  ReadResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  for (const ReadValueId& item : request.nodesToRead) {
    DataValue value = ReadServerNode(server, item);
    if (timestamps == TimestampsToReturn::Server || timestamps == TimestampsToReturn::Neither)
      value.sourceTimestamp.reset();
    if (timestamps == TimestampsToReturn::Source || timestamps == TimestampsToReturn::Neither)
      value.serverTimestamp.reset();
    answer.results.push_back(std::move(value));
  }
  Respond(response, ids::kReadResponse, answer);
  return status::kGood;
}

void UaServices::Remove(std::size_t index) {
  m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(index));
  if (m_hooks.removed) m_hooks.removed();
}

void UaServices::ExpireSessions() {
  const std::uint64_t now = m_clock.SteadyMs();
  for (std::size_t index = m_sessions.size(); index-- > 0;) {
    const Session& session = m_sessions[index];
    if (static_cast<double>(now - session.lastUsedMs) > session.timeoutMs) Remove(index);
  }
}

void UaServices::CloseAllSessions() {
  while (!m_sessions.empty()) Remove(m_sessions.size() - 1);
}

}  // namespace nx::ua
