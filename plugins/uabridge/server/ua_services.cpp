#include "plugins/uabridge/server/ua_services.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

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

UaServices::UaServices(const ServerConfig& config, UaClock& clock, SessionHooks hooks, Random random,
                       IUaHostCallback* host, std::function<void()> wake)
    : m_config(config),
      m_clock(clock),
      m_hooks(std::move(hooks)),
      m_random(std::move(random)),
      m_startTime(clock.Now()),
      m_wake(std::move(wake)),
      m_space(host, clock, [this] {
        if (m_wake && m_readsWait.load(std::memory_order_relaxed)) m_wake();
      }) {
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

UaStatus UaServices::Dispatch(std::uint32_t channelId, std::uint32_t requestId, const NodeId& requestType,
                              Decoder& body, Encoder& response) {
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
      return ReadService(channelId, requestId, body, response);
    case ids::kWriteRequest:
      return WriteService(channelId, body, response);
    case ids::kBrowseRequest:
      return BrowseService(channelId, body, response);
    case ids::kBrowseNextRequest:
      return BrowseNextService(channelId, body, response);
    case ids::kTranslateBrowsePathsRequest:
      return TranslateService(channelId, body, response);
    case ids::kCreateSubscriptionRequest:
      return CreateSubscription(channelId, body, response);
    case ids::kModifySubscriptionRequest:
      return ModifySubscription(channelId, body, response);
    case ids::kSetPublishingModeRequest:
      return SetPublishingMode(channelId, body, response);
    case ids::kDeleteSubscriptionsRequest:
      return DeleteSubscriptions(channelId, body, response);
    case ids::kTransferSubscriptionsRequest:
      return TransferSubscriptions(channelId, body, response);
    case ids::kCreateMonitoredItemsRequest:
      return CreateMonitoredItems(channelId, body, response);
    case ids::kModifyMonitoredItemsRequest:
      return ModifyMonitoredItems(channelId, body, response);
    case ids::kSetMonitoringModeRequest:
      return SetMonitoringMode(channelId, body, response);
    case ids::kDeleteMonitoredItemsRequest:
      return DeleteMonitoredItems(channelId, body, response);
    case ids::kPublishRequest:
      return PublishService(channelId, requestId, body, response);
    case ids::kRepublishRequest:
      return RepublishService(channelId, body, response);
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

  Session session{RandomNodeId(), RandomNodeId(), channelId, timeout, m_clock.SteadyMs(), false, {}, {}};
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

UaStatus UaServices::ReadService(std::uint32_t channelId, std::uint32_t requestId, Decoder& body, Encoder& response) {
  ReadRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  if (Find(request.requestHeader, channelId, true, error) == nullptr)
    return Fault(response, request.requestHeader, error);
  if (request.nodesToRead.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.nodesToRead.size() > kMaxNodesPerRead)
    return Fault(response, request.requestHeader, status::kBadTooManyOperations);
  if (request.maxAge < 0 || std::isnan(request.maxAge))
    return Fault(response, request.requestHeader, status::kBadMaxAgeInvalid);
  const auto timestamps = request.timestampsToReturn;
  if (timestamps < TimestampsToReturn::Source || timestamps > TimestampsToReturn::Neither)
    return Fault(response, request.requestHeader, status::kBadTimestampsToReturnInvalid);
  const ServerObject server{m_config, m_startTime, m_clock.Now()};
  const std::uint64_t now = m_clock.SteadyMs();
  PendingRead pending;
  pending.results.resize(request.nodesToRead.size());
  for (std::size_t index = 0; index < request.nodesToRead.size(); ++index) {
    const ReadValueId& item = request.nodesToRead[index];
    DataValue& result = pending.results[index];
    if (!AddressSpace::IsTagValue(item)) {
      result = m_space.Read(item, server);
      continue;
    }
    if (item.indexRange && !item.indexRange->empty()) {
      result.status = status::kBadIndexRangeInvalid;
      continue;
    }
    if (item.dataEncoding.name && !item.dataEncoding.name->empty()) {
      result.status = status::kBadDataEncodingInvalid;
      continue;
    }
    TagItem* tag = m_space.ValueItem(item.nodeId, error);
    if (tag == nullptr) {
      result.status = error;
      continue;
    }
    const TagItem::Sample sample = tag->Read();
    const bool fresh =
        sample.updates != 0 && request.maxAge > 0 && static_cast<double>(now - sample.receivedMs) <= request.maxAge;
    if (fresh) {
      result = AddressSpace::ValueOf(sample);
    } else {
      pending.waits.push_back({index, tag, sample.updates});
    }
  }
  if (pending.waits.empty()) {
    RespondToRead(response, request.requestHeader, timestamps, std::move(pending.results));
    return status::kGood;
  }
  std::uint64_t wait = kLongestDeviceWaitMs;
  // Answered well within the client's own time-out.
  if (request.requestHeader.timeoutHint != 0)
    wait = std::min<std::uint64_t>(wait, request.requestHeader.timeoutHint / 2);
  pending.channelId = channelId;
  pending.requestId = requestId;
  pending.header = request.requestHeader;
  pending.timestamps = timestamps;
  pending.deadlineMs = now + wait;
  m_pendingReads.push_back(std::move(pending));
  m_readsWait = true;
  return status::kGoodCompletesAsynchronously;
}

void UaServices::RespondToRead(Encoder& response, const RequestHeader& header, TimestampsToReturn timestamps,
                               std::vector<DataValue> results) const {
  for (DataValue& value : results) {
    if (timestamps == TimestampsToReturn::Server || timestamps == TimestampsToReturn::Neither)
      value.sourceTimestamp.reset();
    if (timestamps == TimestampsToReturn::Source || timestamps == TimestampsToReturn::Neither)
      value.serverTimestamp.reset();
  }
  ReadResponse answer;
  answer.responseHeader = Header(header);
  answer.results = std::move(results);
  Respond(response, ids::kReadResponse, answer);
}

void UaServices::Poll() {
  const std::uint64_t now = m_clock.SteadyMs();
  for (std::size_t index = 0; index < m_pendingReads.size();) {
    PendingRead& pending = m_pendingReads[index];
    const bool answered = std::all_of(pending.waits.begin(), pending.waits.end(), [](const PendingRead::Wait& wait) {
      return wait.item->Updates() > wait.updatesBefore;
    });
    if (!answered && now < pending.deadlineMs) {
      ++index;
      continue;
    }
    // What each item holds now: a device that did not answer in time has the value (or the
    // bad status) of its last notification, or none yet.
    for (const PendingRead::Wait& wait : pending.waits) {
      pending.results[wait.index] = AddressSpace::ValueOf(wait.item->Read());
      wait.item->lastUsedMs = now;
    }
    DeferredReply reply{pending.channelId, pending.requestId, {}};
    Encoder e(reply.body);
    RespondToRead(e, pending.header, pending.timestamps, std::move(pending.results));
    m_replies.push_back(std::move(reply));
    m_pendingReads.erase(m_pendingReads.begin() + static_cast<std::ptrdiff_t>(index));
  }
  m_readsWait = !m_pendingReads.empty();
  DeliverChanges();
  TickSubscriptions(now);
  // A waiting read used its items at most kLongestDeviceWaitMs ago: none of them is idle.
  if (now - m_lastIdleCheckMs >= 1000) {
    m_lastIdleCheckMs = now;
    m_space.ReleaseIdle(kItemIdleMs);
  }
}

std::vector<DeferredReply> UaServices::TakeReplies() { return std::exchange(m_replies, {}); }

UaStatus UaServices::WriteService(std::uint32_t channelId, Decoder& body, Encoder& response) {
  WriteRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  if (Find(request.requestHeader, channelId, true, error) == nullptr)
    return Fault(response, request.requestHeader, error);
  if (request.nodesToWrite.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.nodesToWrite.size() > kMaxNodesPerWrite)
    return Fault(response, request.requestHeader, status::kBadTooManyOperations);
  WriteResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  for (const WriteValue& value : request.nodesToWrite) answer.results.push_back(m_space.Write(value));
  Respond(response, ids::kWriteResponse, answer);
  return status::kGood;
}

void UaServices::Page(Session& session, std::vector<ReferenceDescription> references, std::uint32_t maxReferences,
                      BrowseResult& result) {
  if (maxReferences == 0 || references.size() <= maxReferences) {
    result.references = std::move(references);
    return;
  }
  if (session.continuationPoints.size() >= kMaxBrowseContinuationPoints) {
    result.statusCode = status::kBadNoContinuationPoints;
    return;
  }
  ContinuationPoint point;
  point.id = RandomBytes(16);
  point.maxReferences = maxReferences;
  point.remaining.assign(std::make_move_iterator(references.begin() + maxReferences),
                         std::make_move_iterator(references.end()));
  references.resize(maxReferences);
  result.references = std::move(references);
  result.continuationPoint = point.id;
  session.continuationPoints.push_back(std::move(point));
}

UaStatus UaServices::BrowseService(std::uint32_t channelId, Decoder& body, Encoder& response) {
  BrowseRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (request.nodesToBrowse.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.nodesToBrowse.size() > kMaxNodesPerBrowse)
    return Fault(response, request.requestHeader, status::kBadTooManyOperations);
  if (!request.view.viewId.IsNull()) return Fault(response, request.requestHeader, status::kBadViewIdUnknown);
  BrowseResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  for (const BrowseDescription& description : request.nodesToBrowse) {
    BrowseResult result;
    std::vector<ReferenceDescription> references;
    result.statusCode = m_space.Browse(description, references);
    if (!IsBad(result.statusCode)) Page(*session, std::move(references), request.requestedMaxReferencesPerNode, result);
    answer.results.push_back(std::move(result));
  }
  Respond(response, ids::kBrowseResponse, answer);
  return status::kGood;
}

UaStatus UaServices::BrowseNextService(std::uint32_t channelId, Decoder& body, Encoder& response) {
  BrowseNextRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (request.continuationPoints.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.continuationPoints.size() > kMaxNodesPerBrowse)
    return Fault(response, request.requestHeader, status::kBadTooManyOperations);
  BrowseNextResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  std::vector<ContinuationPoint>& points = session->continuationPoints;
  for (const UaByteString& id : request.continuationPoints) {
    BrowseResult result;
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&id](const ContinuationPoint& point) { return id && point.id == id; });
    if (found == points.end()) {
      result.statusCode = status::kBadContinuationPointInvalid;
    } else {
      ContinuationPoint point = std::move(*found);
      points.erase(found);
      if (!request.releaseContinuationPoints) Page(*session, std::move(point.remaining), point.maxReferences, result);
    }
    answer.results.push_back(std::move(result));
  }
  Respond(response, ids::kBrowseNextResponse, answer);
  return status::kGood;
}

UaStatus UaServices::TranslateService(std::uint32_t channelId, Decoder& body, Encoder& response) {
  TranslateBrowsePathsRequest request;
  if (!Read(body, request)) return body.Status();
  UaStatus error = status::kGood;
  if (Find(request.requestHeader, channelId, true, error) == nullptr)
    return Fault(response, request.requestHeader, error);
  if (request.browsePaths.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.browsePaths.size() > kMaxNodesPerTranslate)
    return Fault(response, request.requestHeader, status::kBadTooManyOperations);
  TranslateBrowsePathsResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  for (const BrowsePath& path : request.browsePaths) answer.results.push_back(m_space.Translate(path));
  Respond(response, ids::kTranslateBrowsePathsResponse, answer);
  return status::kGood;
}

void UaServices::Remove(std::size_t index) {
  // Its subscriptions go with it, releasing their items; its waiting Publish requests are
  // not answered (the session is gone).
  m_sessions[index].publishes.clear();
  const NodeId sessionId = m_sessions[index].sessionId;
  for (std::size_t s = m_subscriptions.size(); s-- > 0;)
    if (m_subscriptions[s]->sessionId == sessionId) DeleteSubscription(s);
  m_sessions.erase(m_sessions.begin() + static_cast<std::ptrdiff_t>(index));
  if (m_hooks.removed) m_hooks.removed();
}

void UaServices::ExpireSessions() {
  const std::uint64_t now = m_clock.SteadyMs();
  for (std::size_t index = m_sessions.size(); index-- > 0;) {
    Session& session = m_sessions[index];
    if (!session.publishes.empty()) session.lastUsedMs = now;
    if (static_cast<double>(now - session.lastUsedMs) > session.timeoutMs) Remove(index);
  }
}

void UaServices::CloseAllSessions() {
  while (!m_sessions.empty()) Remove(m_sessions.size() - 1);
}

}  // namespace nx::ua
