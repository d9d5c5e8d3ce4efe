// The session services: CreateSession, ActivateSession with the anonymous identity or a user
// name and password (on a channel with security both sides sign the other's nonce), and
// CloseSession.
#include <algorithm>
#include <cmath>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {
namespace {

// The longest password this server takes, in bytes.
constexpr std::size_t kMaxPasswordBytes = 256;
constexpr std::size_t kNonceSize = 32;
// The limit of a session time-out where the settings set none: an hour.
constexpr double kDefaultMaxSessionTimeoutMs = 3600000.0;

}  // namespace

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

UaStatus UaServices::CreateSession(const ServiceCall& call, CreateSessionRequest& request,
                                   CreateSessionResponse& answer) {
  const double longest = m_config.maxSessionTimeoutMs != 0 ? m_config.maxSessionTimeoutMs : kDefaultMaxSessionTimeoutMs;
  const double shortest = std::min<double>(m_config.minSessionTimeoutMs, longest);
  double timeout = request.requestedSessionTimeout;
  if (!std::isfinite(timeout)) timeout = longest;
  timeout = std::clamp(timeout, shortest, longest);

  const ChannelInfo& channel = ChannelOf(call.channelId);
  SignatureData signature;
  if (channel.policy != nullptr && m_identity == nullptr) return status::kBadSecurityChecksFailed;
  if (channel.policy != nullptr) {
    // The client shows the certificate of its channel, under the URI it describes itself with,
    // and a nonce; the server signs that certificate and nonce with its own key.
    const UaByteString& nonce = request.clientNonce;
    if (!nonce || nonce->size() < kNonceLength || nonce->size() > 128) return status::kBadNonceInvalid;
    if (!request.clientCertificate || *request.clientCertificate != channel.clientCertificate->Der())
      return status::kBadCertificateInvalid;
    if (request.clientDescription.applicationUri != UaString(channel.clientCertificate->ApplicationUri()))
      return status::kBadCertificateUriInvalid;
    crypto::Bytes data = *request.clientCertificate;
    data.insert(data.end(), nonce->begin(), nonce->end());
    signature.algorithm = std::string(channel.policy->signatureUri);
    signature.signature = m_identity->privateKey.Sign(channel.policy->signature, data);
  }

  Session session{RandomNodeId(),
                  RandomNodeId(),
                  call.channelId,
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

  answer.sessionId = session.sessionId;
  answer.authenticationToken = session.token;
  answer.revisedSessionTimeout = timeout;
  answer.serverNonce = session.serverNonce;
  if (m_identity != nullptr) answer.serverCertificate = m_identity->certificate.Der();
  answer.serverSignature = std::move(signature);
  answer.serverEndpoints = Endpoints(channel.loopback);
  answer.maxRequestMessageSize = m_config.connection.maxMessageSize;
  return status::kGood;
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

UaStatus UaServices::ActivateSession(const ServiceCall& call, ActivateSessionRequest& request,
                                     ActivateSessionResponse& answer) {
  Session* session = call.session;
  const ChannelInfo& channel = ChannelOf(call.channelId);
  if (channel.policy != nullptr && m_identity == nullptr) return status::kBadSecurityChecksFailed;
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
      return status::kBadApplicationSignatureInvalid;
    }
  } else if (session->clientCertificate) {
    return status::kBadSecurityChecksFailed;
  }
  bool mayWrite = true;
  std::string who;
  if (const UaStatus checked = CheckIdentity(request.userIdentityToken, channel, *session, mayWrite, who);
      IsBad(checked)) {
    // The nonce stays: the client tries again with it, as it has no other.
    LogRefused(channel, who.empty() ? "an identity token that this server does not take" : who);
    return checked;
  }
  if (!session->activated && m_config.maxSessionCount != 0 &&
      static_cast<std::size_t>(std::count_if(m_sessions.begin(), m_sessions.end(),
                                             [](const Session& s) { return s.activated; })) >= m_config.maxSessionCount)
    return status::kBadTooManySessions;
  session->activated = true;
  session->channelId = call.channelId;
  session->mayWrite = mayWrite;
  session->serverNonce = crypto::Random(kNonceSize);
  answer.serverNonce = session->serverNonce;
  return status::kGood;
}

UaStatus UaServices::CloseSession(const ServiceCall& call, CloseSessionRequest& /*request*/,
                                  CloseSessionResponse& /*answer*/) {
  Session* session = call.session;
  if (session->activated && session->channelId != call.channelId) return status::kBadSecureChannelIdInvalid;
  Remove(static_cast<std::size_t>(session - m_sessions.data()));
  return status::kGood;
}

void UaServices::LogRefused(const ChannelInfo& channel, const std::string& what) {
  if (m_log)
    m_log("a session activation from " + (channel.peer.empty() ? "an unknown address" : channel.peer) +
          " was refused: " + what);
}

}  // namespace nx::ua
