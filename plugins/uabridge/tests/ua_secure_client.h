// The client side of a secure channel for tests and benchmarks: it has its own certificate
// and key, opens a channel with a policy and mode (the OpenSecureChannel request signed and
// encrypted for the server's certificate), and secures and checks symmetric chunks with the
// keys derived from the two nonces, as a client does. What it builds may be changed before
// it is sent, so that tests play a client that tampers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugins/uabridge/channel/security_policy.h"
#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/security/ua_crypto.h"
#include "plugins/uabridge/transport/ua_tcp.h"

namespace nx::ua::test {

// A client's application instance certificate with its key.
struct ClientIdentity {
  crypto::Certificate certificate;
  crypto::Key key;
  std::string applicationUri;
};
// A new certificate for `applicationUri`, valid from `notBeforeDays` for `validDays`.
ClientIdentity MakeClientIdentity(const std::string& applicationUri, long notBeforeDays = -1, long validDays = 365);

class SecureClient {
 public:
  SecureClient(const SecurityPolicyInfo* policy, MessageSecurityMode mode, ClientIdentity identity,
               crypto::Certificate server);

  // The OpenSecureChannel request (Issue, or Renew of the open channel).
  std::vector<std::uint8_t> OpenChunk(SecurityTokenRequestType type = SecurityTokenRequestType::Issue);
  // Takes the response: false when it does not check or decode.
  bool TakeOpenResponse(std::vector<std::uint8_t>& bytes);
  // A request in one final MSG chunk, secured with the current keys.
  std::vector<std::uint8_t> MessageChunk(std::uint32_t requestId, const std::vector<std::uint8_t>& body);
  // The bodies (type id, then the response) of the whole MSG chunks in `bytes`, checked with
  // the server's keys; consumes them. An ERR message gives its status in `error`.
  std::vector<std::vector<std::uint8_t>> TakeMessages(std::vector<std::uint8_t>& bytes, UaStatus& error);

  // CreateSession and ActivateSession as a client makes them: the nonce and certificate,
  // the signature of the server's certificate and nonce, the password encrypted for the
  // server's certificate with `passwordPolicy` (the channel's when null).
  CreateSessionRequest MakeCreateSession();
  bool CheckServerSignature(const CreateSessionResponse& response) const;
  ActivateSessionRequest MakeActivateSession(const CreateSessionResponse& session, const std::string& user,
                                             const std::string& password,
                                             const SecurityPolicyInfo* passwordPolicy = nullptr) const;
  ActivateSessionRequest MakeAnonymousActivation(const CreateSessionResponse& session) const;

  std::uint32_t ChannelId() const { return m_channelId; }
  std::uint32_t TokenId() const { return m_tokenId; }
  // Sequence numbers go on from the next one given; tests set it back to replay.
  std::uint32_t& NextSequence() { return m_sequence; }
  const ClientIdentity& Identity() const { return m_identity; }
  // Secures what it sends with the keys of another client's channel.
  void UseKeysOf(const SecureClient& other) { m_send = other.m_send; }

 private:
  const SecurityPolicyInfo* m_policy;
  MessageSecurityMode m_mode;
  ClientIdentity m_identity;
  crypto::Certificate m_server;
  crypto::Bytes m_clientNonce;
  crypto::Bytes m_sessionNonce;
  std::uint32_t m_channelId = 0;
  std::uint32_t m_tokenId = 0;
  std::uint32_t m_sequence = 1;
  SymmetricKeys m_send;
  SymmetricKeys m_receive;
};

}  // namespace nx::ua::test
