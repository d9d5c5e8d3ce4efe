#include "plugins/uabridge/server/ua_services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nx::ua {
namespace {

constexpr const char* kAnonymousPolicyId = "anonymous";
constexpr const char* kUserNamePolicyId = "username";
// The policy a password is encrypted with on a channel without security.
constexpr std::string_view kPasswordPolicyName = "Basic256Sha256";
// The longest password this server takes, in bytes.
constexpr std::size_t kMaxPasswordBytes = 256;
constexpr std::size_t kNonceSize = 32;
// The limit of a session time-out where the settings set none: an hour.
constexpr double kDefaultMaxSessionTimeoutMs = 3600000.0;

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
    m_random = [] {
      const crypto::Bytes bytes = crypto::Random(4);
      return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    };
  }
}

UaByteString UaServices::RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(m_random());
  return bytes;
}

void UaServices::SetSecurity(const ServerIdentity* identity, UserDirectory* users, Log log) {
  m_identity = identity;
  m_users = users;
  m_log = std::move(log);
}

void UaServices::ChannelOpened(std::uint32_t channelId, const ChannelInfo& info) { m_channels[channelId] = info; }

const ChannelInfo& UaServices::ChannelOf(std::uint32_t channelId) const {
  static const ChannelInfo kNone;
  const auto found = m_channels.find(channelId);
  return found != m_channels.end() ? found->second : kNone;
}

void UaServices::LogRefused(const ChannelInfo& channel, const std::string& what) {
  if (m_log)
    m_log("a session activation from " + (channel.peer.empty() ? "an unknown address" : channel.peer) +
          " was refused: " + what);
}

UaServices::~UaServices() { CloseAllSessions(); }

UaStatus UaServices::Dispatch(std::uint32_t channelId, std::uint32_t requestId, const NodeId& requestType,
                              Decoder& body, Encoder& response) {
  if (requestType.ns != 0 || requestType.kind != NodeId::Kind::Numeric) {
    return Fault(response, RequestHeader{}, status::kBadServiceUnsupported);
  }
  const bool discovery =
      requestType.numeric == ids::kGetEndpointsRequest || requestType.numeric == ids::kFindServersRequest;
  if (ChannelOf(channelId).discoveryOnly && !discovery) {
    RequestHeader header;
    if (!Read(body, header)) return body.Status();
    return Fault(response, header, status::kBadSecurityPolicyRejected);
  }
  switch (requestType.numeric) {
    case ids::kGetEndpointsRequest:
      return GetEndpoints(channelId, body, response);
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

UaStatus UaServices::Undecoded(Decoder& body, Encoder& response, const RequestHeader& header) const {
  if (body.Status() == status::kBadTooManyOperations) return Fault(response, header, status::kBadTooManyOperations);
  return body.Status();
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

std::vector<EndpointDescription> UaServices::Endpoints(bool loopback) const {
  std::vector<EndpointDescription> endpoints;
  const ApplicationDescription server = Description();
  for (const EndpointConfig& endpoint : m_config.endpoints) {
    for (const EndpointSecurity& security : endpoint.security) {
      const bool none = security.mode == MessageSecurityMode::None;
      if (none && !loopback) continue;
      EndpointDescription description;
      description.endpointUrl = endpoint.url;
      description.server = server;
      if (m_identity != nullptr) description.serverCertificate = m_identity->certificate.Der();
      description.securityMode = security.mode;
      description.securityPolicyUri = security.policyUri;
      if (loopback && endpoint.AllowsAnonymous())
        description.userIdentityTokens.push_back(
            UserTokenPolicy{Str(kAnonymousPolicyId), UserTokenType::Anonymous, {}, {}, {}});
      // A password travels encrypted for the server's certificate: with the channel's own
      // policy, or on a channel without security with the policy the token names.
      if (m_identity != nullptr && m_users != nullptr) {
        const std::string_view tokenPolicy = none ? PolicyNamed(kPasswordPolicyName)->uri : security.policyUri;
        description.userIdentityTokens.push_back(
            UserTokenPolicy{Str(kUserNamePolicyId), UserTokenType::UserName, {}, {}, std::string(tokenPolicy)});
      }
      description.transportProfileUri = Str(kTransportProfileUri);
      // Encrypted above signed above none; the newer policies above Basic256Sha256.
      const auto mode = static_cast<std::uint8_t>(security.mode);
      const SecurityPolicyInfo* policy = FindPolicy(security.policyUri);
      description.securityLevel =
          none ? 0
               : static_cast<std::uint8_t>((mode - 1) * 4 + (policy != nullptr && policy->name != "Basic256Sha256"));
      endpoints.push_back(std::move(description));
    }
  }
  return endpoints;
}

UaStatus UaServices::GetEndpoints(std::uint32_t channelId, Decoder& body, Encoder& response) {
  GetEndpointsRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  GetEndpointsResponse answer{Header(request.requestHeader), {}};
  const bool tcpWanted =
      request.profileUris.empty() || std::any_of(request.profileUris.begin(), request.profileUris.end(),
                                                 [](const UaString& uri) { return uri == Str(kTransportProfileUri); });
  if (tcpWanted) answer.endpoints = Endpoints(ChannelOf(channelId).loopback);
  Respond(response, ids::kGetEndpointsResponse, answer);
  return status::kGood;
}

UaStatus UaServices::FindServers(Decoder& body, Encoder& response) {
  FindServersRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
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
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  const double longest = m_config.maxSessionTimeoutMs != 0 ? m_config.maxSessionTimeoutMs : kDefaultMaxSessionTimeoutMs;
  const double shortest = std::min<double>(m_config.minSessionTimeoutMs, longest);
  double timeout = request.requestedSessionTimeout;
  if (!std::isfinite(timeout)) timeout = longest;
  timeout = std::clamp(timeout, shortest, longest);

  const ChannelInfo& channel = ChannelOf(channelId);
  SignatureData signature;
  if (channel.policy != nullptr && m_identity == nullptr)
    return Fault(response, request.requestHeader, status::kBadSecurityChecksFailed);
  if (channel.policy != nullptr) {
    // The client shows the certificate of its channel, under the URI it describes itself with,
    // and a nonce; the server signs that certificate and nonce with its own key.
    const UaByteString& nonce = request.clientNonce;
    if (!nonce || nonce->size() < kNonceLength || nonce->size() > 128)
      return Fault(response, request.requestHeader, status::kBadNonceInvalid);
    if (!request.clientCertificate || *request.clientCertificate != channel.clientCertificate->Der())
      return Fault(response, request.requestHeader, status::kBadCertificateInvalid);
    if (request.clientDescription.applicationUri != UaString(channel.clientCertificate->ApplicationUri()))
      return Fault(response, request.requestHeader, status::kBadCertificateUriInvalid);
    crypto::Bytes data = *request.clientCertificate;
    data.insert(data.end(), nonce->begin(), nonce->end());
    signature.algorithm = std::string(channel.policy->signatureUri);
    signature.signature = m_identity->privateKey.Sign(channel.policy->signature, data);
  }

  Session session{RandomNodeId(),
                  RandomNodeId(),
                  channelId,
                  timeout,
                  m_clock.SteadyMs(),
                  false,
                  {},
                  {},
                  crypto::Random(kNonceSize),
                  channel.clientCertificate};
  session.createdMs = session.lastUsedMs;
  // Sessions that wait for their activation are bounded apart from the limit of sessions, so
  // that they never lock a client out: the oldest of them makes room.
  const auto waiting = [](const Session& s) { return !s.activated; };
  if (static_cast<std::size_t>(std::count_if(m_sessions.begin(), m_sessions.end(), waiting)) >= kMaxUnactivatedSessions)
    Remove(static_cast<std::size_t>(std::find_if(m_sessions.begin(), m_sessions.end(), waiting) - m_sessions.begin()));
  m_sessions.push_back(session);
  if (m_hooks.added) m_hooks.added();

  CreateSessionResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  answer.sessionId = session.sessionId;
  answer.authenticationToken = session.token;
  answer.revisedSessionTimeout = timeout;
  answer.serverNonce = session.serverNonce;
  if (m_identity != nullptr) answer.serverCertificate = m_identity->certificate.Der();
  answer.serverSignature = std::move(signature);
  answer.serverEndpoints = Endpoints(channel.loopback);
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

UaStatus UaServices::CheckIdentity(const ExtensionObject& identity, const ChannelInfo& channel, const Session& session,
                                   bool& mayWrite, std::string& who) {
  const bool anonymousAllowed = channel.loopback && channel.anonymous;
  // No token at all, or an anonymous one naming the offered policy.
  if (identity.typeId.IsNull() && identity.body == ExtensionObject::Body::None) {
    who = "anonymous";
    mayWrite = m_users == nullptr || m_users->AnonymousMayWrite();
    return anonymousAllowed ? status::kGood : status::kBadIdentityTokenRejected;
  }
  if (identity.body != ExtensionObject::Body::Binary) return status::kBadIdentityTokenInvalid;
  Decoder token(identity.bytes, m_config.connection.decode);
  if (identity.typeId == NodeId::Numeric(0, ids::kAnonymousIdentityToken)) {
    AnonymousIdentityToken anonymous;
    if (!Read(token, anonymous) || (anonymous.policyId && *anonymous.policyId != kAnonymousPolicyId))
      return status::kBadIdentityTokenInvalid;
    who = "anonymous";
    mayWrite = m_users == nullptr || m_users->AnonymousMayWrite();
    return anonymousAllowed ? status::kGood : status::kBadIdentityTokenRejected;
  }
  if (identity.typeId != NodeId::Numeric(0, ids::kUserNameIdentityToken)) return status::kBadIdentityTokenInvalid;
  UserNameIdentityToken user;
  if (!Read(token, user) || user.policyId != Str(kUserNamePolicyId) || !user.userName || !user.password)
    return status::kBadIdentityTokenInvalid;
  who = "user " + *user.userName;
  if (m_identity == nullptr || m_users == nullptr) return status::kBadIdentityTokenRejected;
  // The password comes encrypted for the server's certificate (never as plain text): its
  // length, the password, then the server's last nonce.
  const SecurityPolicyInfo* policy = nullptr;
  for (const std::string_view name : {"Basic256Sha256", "Aes256_Sha256_RsaPss"}) {
    const SecurityPolicyInfo* candidate = PolicyNamed(name);
    if (user.encryptionAlgorithm == UaString(std::string(candidate->encryptionUri))) policy = candidate;
  }
  if (policy == nullptr) return status::kBadIdentityTokenInvalid;
  crypto::Bytes plain;
  if (!m_identity->privateKey.Decrypt(policy->encryption, *user.password, plain) || plain.size() < 4)
    return status::kBadIdentityTokenInvalid;
  const std::size_t length = static_cast<std::size_t>(plain[0]) | static_cast<std::size_t>(plain[1]) << 8 |
                             static_cast<std::size_t>(plain[2]) << 16 | static_cast<std::size_t>(plain[3]) << 24;
  const crypto::Bytes& nonce = *session.serverNonce;
  if (length > plain.size() - 4 || length < nonce.size() || length - nonce.size() > kMaxPasswordBytes)
    return status::kBadIdentityTokenInvalid;
  const auto secretEnd = plain.begin() + 4 + static_cast<std::ptrdiff_t>(length - nonce.size());
  if (!crypto::SameBytes(crypto::View(&*secretEnd, nonce.size()), nonce)) return status::kBadIdentityTokenInvalid;
  std::string password(plain.begin() + 4, secretEnd);
  std::fill(plain.begin(), plain.end(), 0);
  const bool accepted = m_users->Check(*user.userName, password, mayWrite);
  std::fill(password.begin(), password.end(), '\0');
  return accepted ? status::kGood : status::kBadUserAccessDenied;
}

UaStatus UaServices::ActivateSession(std::uint32_t channelId, Decoder& body, Encoder& response) {
  ActivateSessionRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, false, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  const ChannelInfo& channel = ChannelOf(channelId);
  if (channel.policy != nullptr && m_identity == nullptr)
    return Fault(response, request.requestHeader, status::kBadSecurityChecksFailed);
  if (channel.policy != nullptr) {
    // The client signs the server's certificate and last nonce with the key of the
    // certificate it created the session with, on a channel secured with that certificate.
    const SignatureData& signature = request.clientSignature;
    const bool sameClient = session->clientCertificate && channel.clientCertificate &&
                            session->clientCertificate->Der() == channel.clientCertificate->Der();
    crypto::Bytes data = m_identity->certificate.Der();
    data.insert(data.end(), session->serverNonce->begin(), session->serverNonce->end());
    if (!sameClient || signature.algorithm != UaString(std::string(channel.policy->signatureUri)) ||
        !signature.signature ||
        !channel.clientCertificate->PublicKey().Verify(channel.policy->signature, data, *signature.signature)) {
      LogRefused(channel, "the client's signature is wrong");
      return Fault(response, request.requestHeader, status::kBadApplicationSignatureInvalid);
    }
  } else if (session->clientCertificate) {
    return Fault(response, request.requestHeader, status::kBadSecurityChecksFailed);
  }
  bool mayWrite = true;
  std::string who;
  if (const UaStatus checked = CheckIdentity(request.userIdentityToken, channel, *session, mayWrite, who);
      IsBad(checked)) {
    // The nonce stays: the client tries again with it, as it has no other.
    LogRefused(channel, who.empty() ? "an identity token that this server does not take" : who);
    return Fault(response, request.requestHeader, checked);
  }
  if (!session->activated && m_config.maxSessionCount != 0 &&
      static_cast<std::size_t>(std::count_if(m_sessions.begin(), m_sessions.end(),
                                             [](const Session& s) { return s.activated; })) >= m_config.maxSessionCount)
    return Fault(response, request.requestHeader, status::kBadTooManySessions);
  session->activated = true;
  session->channelId = channelId;
  session->mayWrite = mayWrite;
  session->serverNonce = crypto::Random(kNonceSize);
  ActivateSessionResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  answer.serverNonce = session->serverNonce;
  Respond(response, ids::kActivateSessionResponse, answer);
  return status::kGood;
}

UaStatus UaServices::CloseSession(std::uint32_t channelId, Decoder& body, Encoder& response) {
  CloseSessionRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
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
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  const Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (request.nodesToRead.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  if (request.maxAge < 0 || std::isnan(request.maxAge))
    return Fault(response, request.requestHeader, status::kBadMaxAgeInvalid);
  const auto timestamps = request.timestampsToReturn;
  if (timestamps < TimestampsToReturn::Source || timestamps > TimestampsToReturn::Neither)
    return Fault(response, request.requestHeader, status::kBadTimestampsToReturnInvalid);
  const ServerObject server{m_config, m_startTime, m_clock.Now(), session->mayWrite};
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
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  const Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (request.nodesToWrite.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  WriteResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  // A user without the right to change the project writes nothing.
  for (const WriteValue& value : request.nodesToWrite)
    answer.results.push_back(session->mayWrite ? m_space.Write(value) : status::kBadUserAccessDenied);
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
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (request.nodesToBrowse.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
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
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  if (request.continuationPoints.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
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
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  if (Find(request.requestHeader, channelId, true, error) == nullptr)
    return Fault(response, request.requestHeader, error);
  if (request.browsePaths.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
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
    const bool unactivated = !session.activated && now - session.createdMs > kActivationTimeoutMs;
    if (unactivated || static_cast<double>(now - session.lastUsedMs) > session.timeoutMs) Remove(index);
  }
}

bool UaServices::HasActivatedSession(std::uint32_t channelId) const {
  return std::any_of(m_sessions.begin(), m_sessions.end(),
                     [channelId](const Session& s) { return s.activated && s.channelId == channelId; });
}

void UaServices::CloseAllSessions() {
  while (!m_sessions.empty()) Remove(m_sessions.size() - 1);
}

}  // namespace nx::ua
