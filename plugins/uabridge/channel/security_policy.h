// The security policies of a secure channel and what they do to its chunks. The asymmetric
// form secures OpenSecureChannel chunks with the two application instance certificates (the
// sender signs with its private key, the text is encrypted for the receiver's public key);
// the symmetric form secures the other chunks with the keys derived from the two nonces,
// signed (mode Sign) or signed and encrypted (SignAndEncrypt). Both sides of a channel use
// the same operations, each with its own keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/security/ua_crypto.h"

namespace nx::ua {

inline constexpr std::string_view kSecurityPolicyNoneUri = "http://opcfoundation.org/UA/SecurityPolicy#None";

// A policy with security: its URI and short name (as the settings name it), its asymmetric
// algorithms and the length of its symmetric encryption key.
struct SecurityPolicyInfo {
  std::string_view uri;
  std::string_view name;
  crypto::Signature signature;
  crypto::Encryption encryption;
  std::size_t encryptionKeyLength;
  std::string_view signatureUri;
  std::string_view encryptionUri;
};

inline constexpr std::size_t kSigningKeyLength = 32;
inline constexpr std::size_t kCipherBlockSize = 16;
inline constexpr std::size_t kNonceLength = 32;
inline constexpr std::size_t kSymmetricSignatureSize = 32;
inline constexpr std::size_t kMinAsymmetricKeyBytes = 256;
inline constexpr std::size_t kMaxAsymmetricKeyBytes = 512;

// The policies with security this server offers (Basic256Sha256, Aes128_Sha256_RsaOaep,
// Aes256_Sha256_RsaPss); null for None and for any other.
const SecurityPolicyInfo* FindPolicy(std::string_view uri);
const SecurityPolicyInfo* PolicyNamed(std::string_view name);

// One pair of policy and mode an endpoint offers.
struct EndpointSecurity {
  std::string policyUri;
  MessageSecurityMode mode = MessageSecurityMode::None;
  friend bool operator==(const EndpointSecurity&, const EndpointSecurity&) = default;
};

// The keys one side secures its chunks with.
struct SymmetricKeys {
  crypto::Bytes signing;
  crypto::Bytes encrypting;
  crypto::Bytes iv;
};
// The keys of P_SHA256(secret, seed): the client's from (server nonce, client nonce), the
// server's from (client nonce, server nonce).
SymmetricKeys DeriveKeys(const SecurityPolicyInfo& policy, crypto::View secret, crypto::View seed);

// Checks a received symmetric chunk (`securedAt`: where its sequence header begins) and
// gives its plain text from the sequence header on: Good, or BadSecurityChecksFailed for a
// chunk whose signature, length or padding is wrong. Mode None gives the bytes as they are.
UaStatus OpenSymmetric(MessageSecurityMode mode, const SymmetricKeys& keys, crypto::View chunk, std::size_t securedAt,
                       crypto::Bytes& plain);
// Bytes a symmetric chunk may need beyond its plain text.
std::size_t SymmetricOverhead(MessageSecurityMode mode);
// Secures the chunk that begins at `chunkStart` of `out` (its plain text from `plainStart`),
// growing it and fixing its size.
void SealSymmetric(MessageSecurityMode mode, const SymmetricKeys& keys, std::vector<std::uint8_t>& out,
                   std::size_t chunkStart, std::size_t plainStart);

// The asymmetric forms: `own` is this side's private key, `peer` the other side's public key.
UaStatus OpenAsymmetric(const SecurityPolicyInfo& policy, const crypto::Key& own, const crypto::Key& peer,
                        crypto::View chunk, std::size_t securedAt, crypto::Bytes& plain);
bool SealAsymmetric(const SecurityPolicyInfo& policy, const crypto::Key& own, const crypto::Key& peer,
                    std::vector<std::uint8_t>& out, std::size_t chunkStart, std::size_t plainStart);

}  // namespace nx::ua
