#include "plugins/uabridge/tests/ua_secure_client.h"

#include <stdexcept>
#include <utility>

namespace nx::ua::test {
namespace {

constexpr std::size_t kSecuredAtSymmetric = tcp::kHeaderSize + 8;

bool IsSecured(MessageSecurityMode mode) { return mode != MessageSecurityMode::None; }

}  // namespace

ClientIdentity MakeClientIdentity(const std::string& applicationUri, long notBeforeDays, long validDays) {
  crypto::Key key;
  crypto::Bytes der;
  if (!crypto::MakeSelfSigned("test client", applicationUri, "localhost", notBeforeDays, validDays, key, der))
    throw std::runtime_error("cannot make a client certificate");
  return {*crypto::Certificate::FromDer(der), key, applicationUri};
}

SecureClient::SecureClient(const SecurityPolicyInfo* policy, MessageSecurityMode mode, ClientIdentity identity,
                           crypto::Certificate server)
    : m_policy(policy), m_mode(mode), m_identity(std::move(identity)), m_server(std::move(server)) {}

std::vector<std::uint8_t> SecureClient::OpenChunk(SecurityTokenRequestType type) {
  std::vector<std::uint8_t> out;
  tcp::BeginChunk(out, tcp::MessageType::Open, tcp::ChunkType::Final);
  Encoder e(out);
  e.UInt32(m_channelId);
  tcp::AsymmetricSecurityHeader security{
      std::string(m_policy != nullptr ? m_policy->uri : kSecurityPolicyNoneUri), {}, {}};
  if (m_policy != nullptr) {
    security.senderCertificate = m_identity.certificate.Der();
    security.receiverCertificateThumbprint = m_server.Thumbprint();
  }
  Write(e, security);
  const std::size_t plainStart = out.size();
  const std::uint32_t sequence = m_sequence++;
  Write(e, tcp::SequenceHeader{sequence, sequence});
  OpenSecureChannelRequest request;
  request.requestType = type;
  request.securityMode = m_mode;
  request.requestedLifetime = 600000;
  if (m_policy != nullptr) {
    m_clientNonce = crypto::Random(kNonceLength);
    request.clientNonce = m_clientNonce;
  }
  Write(e, NodeId::Numeric(0, ids::kOpenSecureChannelRequest));
  Write(e, request);
  tcp::FinishChunk(out, 0);
  if (m_policy != nullptr) SealAsymmetric(*m_policy, m_identity.key, m_server.PublicKey(), out, 0, plainStart);
  return out;
}

bool SecureClient::TakeOpenResponse(std::vector<std::uint8_t>& bytes) {
  tcp::Header header;
  if (tcp::ParseHeader(bytes, header) != tcp::HeaderResult::Ok || header.type != tcp::MessageType::Open ||
      header.size > bytes.size())
    return false;
  const std::vector<std::uint8_t> chunk(bytes.begin(), bytes.begin() + header.size);
  bytes.erase(bytes.begin(), bytes.begin() + header.size);
  Decoder d(std::span<const std::uint8_t>(chunk).subspan(tcp::kHeaderSize), DecodeLimits{});
  std::uint32_t channelId = 0;
  tcp::AsymmetricSecurityHeader security;
  if (!d.UInt32(channelId) || !Read(d, security)) return false;
  const std::size_t securedAt = chunk.size() - d.Remaining();
  crypto::Bytes plain;
  if (m_policy != nullptr) {
    if (security.senderCertificate != m_server.Der() ||
        security.receiverCertificateThumbprint != m_identity.certificate.Thumbprint())
      return false;
    if (IsBad(OpenAsymmetric(*m_policy, m_identity.key, m_server.PublicKey(), chunk, securedAt, plain))) return false;
  } else {
    plain.assign(chunk.begin() + static_cast<std::ptrdiff_t>(securedAt), chunk.end());
  }
  Decoder body(plain, DecodeLimits{});
  tcp::SequenceHeader sequence;
  NodeId type;
  OpenSecureChannelResponse response;
  if (!Read(body, sequence) || !Read(body, type) || !Read(body, response)) return false;
  m_channelId = response.securityToken.channelId;
  m_tokenId = response.securityToken.tokenId;
  if (m_policy != nullptr) {
    if (!response.serverNonce || response.serverNonce->size() != kNonceLength) return false;
    m_send = DeriveKeys(*m_policy, *response.serverNonce, m_clientNonce);
    m_receive = DeriveKeys(*m_policy, m_clientNonce, *response.serverNonce);
  }
  return true;
}

std::vector<std::uint8_t> SecureClient::MessageChunk(std::uint32_t requestId, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> out;
  tcp::BeginChunk(out, tcp::MessageType::Message, tcp::ChunkType::Final);
  Encoder e(out);
  e.UInt32(m_channelId);
  e.UInt32(m_tokenId);
  Write(e, tcp::SequenceHeader{m_sequence++, requestId});
  out.insert(out.end(), body.begin(), body.end());
  tcp::FinishChunk(out, 0);
  SealSymmetric(m_mode, m_send, out, 0, kSecuredAtSymmetric);
  return out;
}

std::vector<std::vector<std::uint8_t>> SecureClient::TakeMessages(std::vector<std::uint8_t>& bytes, UaStatus& error) {
  std::vector<std::vector<std::uint8_t>> messages;
  std::vector<std::uint8_t> message;
  error = status::kGood;
  std::size_t at = 0;
  for (;;) {
    tcp::Header header;
    const std::span<const std::uint8_t> rest(bytes.data() + at, bytes.size() - at);
    if (tcp::ParseHeader(rest, header) != tcp::HeaderResult::Ok || header.size > rest.size()) break;
    const std::span<const std::uint8_t> chunk = rest.first(header.size);
    at += header.size;
    if (header.type == tcp::MessageType::Error) {
      Decoder d(chunk.subspan(tcp::kHeaderSize), DecodeLimits{});
      tcp::ErrorMessage refusal;
      Read(d, refusal);
      error = refusal.error;
      continue;
    }
    crypto::Bytes plain;
    if (header.type != tcp::MessageType::Message ||
        IsBad(OpenSymmetric(m_mode, m_receive, chunk, kSecuredAtSymmetric, plain))) {
      error = status::kBadSecurityChecksFailed;
      continue;
    }
    message.insert(message.end(), plain.begin() + tcp::kSequenceHeaderSize, plain.end());
    if (header.chunk == tcp::ChunkType::Final) messages.push_back(std::exchange(message, {}));
  }
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return messages;
}

CreateSessionRequest SecureClient::MakeCreateSession() {
  CreateSessionRequest request;
  request.clientDescription.applicationUri = m_identity.applicationUri;
  request.clientDescription.applicationType = ApplicationType::Client;
  request.requestedSessionTimeout = 60000;
  m_sessionNonce = crypto::Random(kNonceLength);
  request.clientNonce = m_sessionNonce;
  if (IsSecured(m_mode)) request.clientCertificate = m_identity.certificate.Der();
  return request;
}

bool SecureClient::CheckServerSignature(const CreateSessionResponse& response) const {
  if (m_policy == nullptr) return true;
  crypto::Bytes data = m_identity.certificate.Der();
  data.insert(data.end(), m_sessionNonce.begin(), m_sessionNonce.end());
  return response.serverSignature.algorithm == UaString(std::string(m_policy->signatureUri)) &&
         response.serverSignature.signature &&
         m_server.PublicKey().Verify(m_policy->signature, data, *response.serverSignature.signature);
}

ActivateSessionRequest SecureClient::MakeAnonymousActivation(const CreateSessionResponse& session) const {
  ActivateSessionRequest request;
  request.requestHeader.authenticationToken = session.authenticationToken;
  if (m_policy != nullptr && session.serverNonce) {
    crypto::Bytes data = m_server.Der();
    data.insert(data.end(), session.serverNonce->begin(), session.serverNonce->end());
    request.clientSignature.algorithm = std::string(m_policy->signatureUri);
    request.clientSignature.signature = m_identity.key.Sign(m_policy->signature, data);
  }
  return request;
}

ActivateSessionRequest SecureClient::MakeActivateSession(const CreateSessionResponse& session, const std::string& user,
                                                         const std::string& password,
                                                         const SecurityPolicyInfo* passwordPolicy) const {
  ActivateSessionRequest request = MakeAnonymousActivation(session);
  const SecurityPolicyInfo* policy = passwordPolicy != nullptr ? passwordPolicy : m_policy;
  const crypto::Bytes& nonce = *session.serverNonce;
  crypto::Bytes secret;
  Encoder e(secret);
  e.UInt32(static_cast<std::uint32_t>(password.size() + nonce.size()));
  secret.insert(secret.end(), password.begin(), password.end());
  secret.insert(secret.end(), nonce.begin(), nonce.end());
  UserNameIdentityToken token;
  token.policyId = std::string("username");
  token.userName = user;
  crypto::Bytes encrypted;
  m_server.PublicKey().Encrypt(policy->encryption, secret, encrypted);
  token.password = encrypted;
  token.encryptionAlgorithm = std::string(policy->encryptionUri);
  request.userIdentityToken.typeId = NodeId::Numeric(0, ids::kUserNameIdentityToken);
  request.userIdentityToken.body = ExtensionObject::Body::Binary;
  Encoder t(request.userIdentityToken.bytes);
  Write(t, token);
  return request;
}

}  // namespace nx::ua::test
